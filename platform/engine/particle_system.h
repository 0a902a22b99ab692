#pragma once
// A particle effect. Headless has nothing to draw: play requests are counted and the
// effect counts as playing for its duration, so the game logic and the driver see it.

#include <string_view>

#include "platform/engine/playback.h"
#include "platform/engine/reflection.h"

namespace tdk {

/// A burst of particles the front end draws while it plays.
class ParticleSystem : public Behaviour<ParticleSystem> {
 public:
  static constexpr std::string_view kTypeName = "ParticleSystem";
  static void Bind(Binder<ParticleSystem>& b);

  float duration = 1.f;  ///< seconds of scaled time one play lasts
  int playCount = 0;     ///< times Play was called

  /// Starts (or restarts) the effect.
  void Play();
  /// Stops the effect.
  void Stop();
  /// True from Play until Stop or until `duration` of scaled time has passed.
  bool IsPlaying() const;

  /// A hidden effect stops.
  void OnDisable() override;

 private:
  Playback playback_{Playback::Clock::Game};  // a pause holds an effect
};

}  // namespace tdk
