#pragma once
// The sound output: plays what the scenes' audio sources ask for through SDL_mixer, with
// the mixer's music and effects levels applied, the player's engine note following its
// revolutions, tyre squeal, and a click for each control pressed. Without a sound device
// it follows the same state silently.

#include <memory>
#include <string_view>

namespace tdk {
class AudioMixer;
class AudioSource;
class Engine;
}  // namespace tdk

namespace tdk::render {

class AudioOutput {
 public:
  /// Opens the sound device and synthesises the sounds.
  explicit AudioOutput(tdk::Engine& engine);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Follows the sources, the levels and the player's car; once a frame.
  void Update();

  /// True when a sound device is open.
  bool HasDevice() const;
  /// True while `source`'s clip is heard.
  bool Sounding(const AudioSource& source) const;
  /// Times the clip `clip` was started.
  int Starts(std::string_view clip) const;
  /// True while the engine note is heard.
  bool EngineSounding() const;
  /// True while tyres squeal.
  bool SquealSounding() const;

  /// True when `clip` has a sound of its own (others play a soft stand-in tone).
  static bool HasSound(std::string_view clip);

  /// Output gain of a named level: 10^(dB/20); silent at or below -80 dB, never above 1,
  /// and 1 for a level never set.
  static float LevelGain(const AudioMixer& mixer, std::string_view level);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tdk::render
