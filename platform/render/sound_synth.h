#pragma once
// The game's sounds, made from oscillators and noise at start-up: no sound files ship.
// Every buffer is mono signed 16-bit at kSampleRate.

#include <cstdint>
#include <vector>

namespace tdk::render {

inline constexpr int kSampleRate = 44100;
using Samples = std::vector<std::int16_t>;

/// The running engine: phase-continuous, so its pitch can follow the revolutions from one
/// block of samples to the next without clicks.
class EngineVoice {
 public:
  /// Firing frequency of a four-cylinder four-stroke engine: two pulses a revolution.
  static float Frequency(float rpm);
  /// Writes `frames` samples at `rpm`, gliding from the last block's pitch.
  void Fill(std::int16_t* out, int frames, float rpm);

 private:
  double phase_ = 0.0;
  float frequency_ = 0.f;
};

/// `seconds` of the engine held at `rpm`.
Samples EngineNote(float rpm, float seconds);
/// A rev from idle to high and back (the garage's engine test).
Samples EngineRev();
/// Tyres sliding; loops seamlessly.
Samples TyreSqueal();
/// A short tick for a pressed control.
Samples Click();
/// A bright rising pair of notes for a collected pickup.
Samples Pickup();
/// Three countdown beeps a second apart and the higher start tone.
Samples Countdown();
/// A crowd's murmur and cheers; loops seamlessly.
Samples Crowd();
/// The menu's music: four bars of chords, bass and beat; loops seamlessly.
Samples MenuLoop();
/// A bell chime (a timed trial's start).
Samples Chime();
/// Speech-like syllables for a dialogue line; `line` varies the voice.
Samples Voice(int line);
/// A quiet neutral tone for a clip with no sound of its own.
Samples SoftTone();

}  // namespace tdk::render
