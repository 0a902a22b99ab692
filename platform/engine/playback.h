#pragma once
// The clock of something that plays for a while (a sound, an effect): headless nothing is
// heard or drawn, so whether it still plays follows from when it started.

namespace tdk {

class GameObject;

/// Whether a play started at some time still runs, on the real or the game clock.
class Playback {
 public:
  /// Which time a play runs in: real time goes on through a pause, game time holds.
  enum class Clock { Real, Game };
  explicit Playback(Clock clock) : clock_(clock) {}

  /// Starts playing now, by the clock of `owner`'s engine.
  void Start(const GameObject& owner);
  /// Stops playing.
  void Stop() { playing_ = false; }
  /// True from Start until Stop, or until `length` seconds after Start unless it loops.
  bool Playing(const GameObject& owner, float length, bool loop = false) const;

 private:
  double Now(const GameObject& owner) const;
  Clock clock_;
  bool playing_ = false;
  double startedAt_ = 0.0;
};

}  // namespace tdk
