#include "platform/render/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tdk::render {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

std::int16_t ToSample(double v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// A fixed-seed generator, so every start makes the same sounds.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Attack and release in seconds over a note of `length` seconds, at time `t`.
double Envelope(double t, double length, double attack, double release) {
  if (t < 0.0 || t > length) return 0.0;
  const double in = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  const double out = release > 0.0 ? std::min(1.0, (length - t) / release) : 1.0;
  return in * out;
}

// A sine that dies away: plucks, bells, beeps.
double Ping(double t, double frequency, double decay) {
  return t < 0.0 ? 0.0 : std::sin(kTau * frequency * t) * std::exp(-t * decay);
}

double Midi(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

// `seconds` of sound, `wave(t)` at each sample's time, in order.
template <class Wave>
Samples Render(double seconds, Wave&& wave) {
  Samples s(static_cast<std::size_t>(Frames(seconds)));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = ToSample(wave(static_cast<double>(i) / kSampleRate));
  return s;
}

}  // namespace

float EngineVoice::Frequency(float rpm) {
  if (!std::isfinite(rpm)) return 0.f;
  return std::clamp(rpm, 0.f, 20000.f) / 60.f * 2.f;
}

void EngineVoice::Fill(std::int16_t* out, int frames, float rpm) {
  const float target = Frequency(rpm);
  if (frequency_ <= 0.f) frequency_ = target;
  for (int i = 0; i < frames; ++i) {
    // A short glide: a step in revolutions is heard as a sweep, not a jump.
    frequency_ += (target - frequency_) * 0.002f;
    phase_ += frequency_ / kSampleRate;
    phase_ -= std::floor(phase_);
    const double p = kTau * phase_;
    // Firing pulses: the fundamental with falling harmonics, a little hard-clipped.
    const double v = std::sin(p) + 0.5 * std::sin(2.0 * p) + 0.25 * std::sin(3.0 * p);
    out[i] = ToSample(std::tanh(1.4 * v) * 0.6);
  }
}

Samples EngineNote(float rpm, float seconds) {
  Samples s(static_cast<std::size_t>(Frames(seconds)));
  EngineVoice voice;
  voice.Fill(s.data(), static_cast<int>(s.size()), rpm);
  return s;
}

Samples EngineRev() {
  constexpr double kLength = 1.6;
  EngineVoice voice;
  return Render(kLength, [&](double t) {
    const double rpm = 900.0 + 5100.0 * std::sin(std::numbers::pi * t / kLength);
    std::int16_t v = 0;
    voice.Fill(&v, 1, static_cast<float>(rpm));
    return v / 32767.0 * Envelope(t, kLength, 0.05, 0.2);
  });
}

Samples TyreSqueal() {
  Noise noise(7);
  double band = 0.0, low = 0.0;
  return Render(1.0, [&](double t) {
    // A whole number of wobbles a loop, so the loop point is seamless.
    const double pitch = 1900.0 + 120.0 * std::sin(kTau * 6.0 * t);
    const double tone = std::sin(kTau * pitch * t + 3.0 * std::sin(kTau * 2.0 * t));
    low += (noise.Next() - low) * 0.3;
    band += (low - band) * 0.5;
    return 0.35 * tone + 0.25 * (low - band);
  });
}

Samples Click() {
  return Render(0.03, [](double t) { return 0.7 * Ping(t, 2200.0, 180.0); });
}

Samples Pickup() {
  constexpr double kLength = 0.3;
  return Render(kLength, [](double t) {
    const double v = Ping(t, Midi(81), 14.0) + Ping(t - 0.08, Midi(88), 12.0);
    return 0.45 * v * Envelope(t, kLength, 0.002, 0.05);
  });
}

Samples Countdown() {
  return Render(3.8, [](double t) {
    const int beat = static_cast<int>(t);
    const double into = t - beat;
    const bool go = beat >= 3;
    const double length = go ? 0.7 : 0.18;
    const double frequency = go ? 1320.0 : 880.0;
    // A soft square: the fundamental and two odd harmonics.
    const double p = kTau * frequency * into;
    const double v = std::sin(p) + std::sin(3.0 * p) / 3.0 + std::sin(5.0 * p) / 5.0;
    return 0.4 * v * Envelope(into, length, 0.005, 0.04);
  });
}

Samples Crowd() {
  constexpr double kLength = 4.0;
  constexpr double kSeam = 0.01;  // faded in and out, so the filters' restart is silent
  Noise noise(11);
  double low = 0.0, lower = 0.0;
  return Render(kLength, [&](double t) {
    low += (noise.Next() - low) * 0.08;
    lower += (low - lower) * 0.02;
    // Swells of cheering, whole cycles a loop.
    const double swell = 0.55 + 0.3 * std::sin(kTau * 0.5 * t) + 0.15 * std::sin(kTau * 1.75 * t);
    return 1.8 * (low - lower) * swell * Envelope(t, kLength, kSeam, kSeam);
  });
}

Samples MenuLoop() {
  constexpr double kBeat = 0.5;  // 120 beats a minute
  constexpr int kBars = 4;
  // A minor, F, C, G: root notes of each bar and the triad above.
  constexpr int kRoots[kBars] = {57, 53, 48, 55};
  constexpr int kThirds[kBars] = {3, 4, 4, 4};
  return Render(kBars * 4 * kBeat, [&](double t) {
    const int bar = std::min(kBars - 1, static_cast<int>(t / (4 * kBeat)));
    const double inBeat = std::fmod(t, kBeat);
    const double inEighth = std::fmod(t, kBeat / 2);
    const int eighth = static_cast<int>(t / (kBeat / 2)) % 8;
    const int root = kRoots[bar];
    const int arpeggio[] = {0, kThirds[bar], 7, 12, 7, kThirds[bar], 0, 7};
    const double lead = Ping(inEighth, Midi(root + 12 + arpeggio[eighth]), 7.0);
    const double bass =
        std::sin(kTau * Midi(root - 12) * t) * (0.6 + 0.4 * std::exp(-inBeat * 6.0));
    // The kick: a falling sine at each beat.
    const double kick =
        std::sin(kTau * (50.0 * inBeat + 60.0 * (1.0 - std::exp(-inBeat * 30.0)) / 30.0)) *
        std::exp(-inBeat * 14.0);
    return 0.22 * lead + 0.22 * bass + 0.35 * kick;
  });
}

Samples Chime() {
  constexpr double kLength = 1.5;
  return Render(kLength, [](double t) {
    double v = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double at = t - 0.15 * k;
      const double f = Midi(76 + 4 * k);
      v += Ping(at, f, 3.0) + 0.3 * Ping(at, f * 2.76, 6.0);  // a bell's inharmonic partial
    }
    return 0.25 * v * Envelope(t, kLength, 0.001, 0.1);
  });
}

Samples Voice(int line) {
  constexpr double kLength = 1.2;
  constexpr double kSyllable = 0.15;
  Noise noise(static_cast<std::uint32_t>(101 + line));
  const double pitch = 120.0 + 15.0 * (line % 5);
  double formant = 500.0;
  int syllable = -1;
  double phase = 0.0;
  return Render(kLength, [&](double t) {
    const int now = static_cast<int>(t / kSyllable);
    if (now != syllable) {
      syllable = now;
      formant = 400.0 + 500.0 * (0.5 + 0.5 * noise.Next());
    }
    const double into = t - now * kSyllable;
    phase += pitch * (1.0 + 0.05 * std::sin(kTau * 3.0 * t)) / kSampleRate;
    // A buzz through one resonance, shaped into syllables.
    const double buzz =
        std::sin(kTau * phase) * 0.5 + std::sin(kTau * phase * formant / pitch) * 0.5;
    return 0.35 * buzz * Envelope(into, kSyllable * 0.85, 0.02, 0.04) *
           Envelope(t, kLength, 0.01, 0.1);
  });
}

Samples SoftTone() {
  constexpr double kLength = 0.25;
  return Render(kLength, [](double t) {
    return 0.2 * std::sin(kTau * 440.0 * t) * Envelope(t, kLength, 0.02, 0.15);
  });
}

}  // namespace tdk::render
