#pragma once
// Frame time as components read it.

#include <algorithm>
#include <cstdint>

namespace tdk {

class Time {
 public:
  /// Fixed physics step, seconds of scaled time.
  static constexpr float kFixedDeltaTime = 0.02f;
  /// Longest frame the game sees; longer frames are cut to this.
  static constexpr float kMaximumDeltaTime = 1.f / 3.f;

  /// Scaled duration of this frame (the fixed step inside FixedUpdate).
  float deltaTime() const { return deltaTime_; }
  /// Real duration of this frame.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since the game started, at the start of this frame.
  float time() const { return static_cast<float>(time_); }
  /// Real seconds since the game started.
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  /// The same, in double precision (for schedules).
  double timeExact() const { return time_; }
  /// Real seconds, double precision.
  double unscaledTimeExact() const { return unscaledTime_; }
  /// Frames begun since the game started (counts also at time scale 0).
  std::int64_t frameCount() const { return frameCount_; }
  /// Speed of game time: 1 normal, 0 paused.
  float timeScale() const { return timeScale_; }
  /// Fastest game time may run: each frame owes at most this many frames' worth of steps.
  static constexpr float kMaximumTimeScale = 100.f;
  /// Sets the speed of game time, kept within 0 .. kMaximumTimeScale (NaN counts as 0).
  void SetTimeScale(float scale) {
    timeScale_ = scale > 0.f ? std::min(scale, kMaximumTimeScale) : 0.f;
  }
  /// Scaled time at the last fixed step.
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  /// The same, in double precision (for how far a frame lies past the last fixed step).
  double fixedTimeExact() const { return fixedTime_; }
  /// Duration of a fixed step.
  float fixedDeltaTime() const { return kFixedDeltaTime; }

 private:
  friend class Engine;
  void BeginFrame(float unscaledDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = std::max(0.f, unscaledDelta);
    deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime) * timeScale_;
    frameDelta_ = deltaTime_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
  }

  float deltaTime_ = 0.f;
  float frameDelta_ = 0.f;
  float unscaledDeltaTime_ = 0.f;
  float timeScale_ = 1.f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  std::int64_t frameCount_ = 0;
};

}  // namespace tdk
