#pragma once

#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/playback.h"
#include "platform/engine/reflection.h"

namespace tdk {

/// A sound the scene plays. Headless has no sound device: playing is tracked (and counted)
/// so the game logic and the driver see it; the front end turns it into sound.
class AudioSource : public Behaviour<AudioSource> {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";
  static void Bind(Binder<AudioSource>& b);

  std::string clip;          ///< sound id
  float volume = 1.f;        ///< 0 to 1
  bool loop = false;         ///< plays until stopped
  bool playOnAwake = false;  ///< plays each time it is enabled
  float length = 1.f;        ///< seconds a one-shot plays (the front end sets the real length)
  int playCount = 0;         ///< times Play was called

  /// Starts the clip from its beginning.
  void Play();
  /// Stops the clip.
  void Stop();
  /// True from Play until Stop, or until a one-shot's length has passed (real time).
  bool IsPlaying() const;

  /// Plays when playOnAwake is set.
  void OnEnable() override;
  /// A disabled source falls silent.
  void OnDisable() override;

 private:
  Playback playback_{Playback::Clock::Real};  // a pause does not hold a sound
};

}  // namespace tdk
