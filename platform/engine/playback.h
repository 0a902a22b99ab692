#pragma once
// The clock of something that plays for a while (a sound, an effect): headless nothing is
// heard or drawn, so whether it still plays follows from when it started.

namespace tdk {

/// Whether a play started at some time still runs.
class Playback {
 public:
  /// Starts playing at `now` seconds.
  void Start(double now) {
    playing_ = true;
    startedAt_ = now;
  }
  /// Stops playing.
  void Stop() { playing_ = false; }
  /// True from Start until Stop, or until `length` seconds after Start unless it loops.
  bool Playing(double now, float length, bool loop = false) const {
    return playing_ && (loop || now - startedAt_ < static_cast<double>(length));
  }

 private:
  bool playing_ = false;
  double startedAt_ = 0.0;
};

}  // namespace tdk
