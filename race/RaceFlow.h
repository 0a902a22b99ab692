#pragma once
// The race flow as the stage set-up ends it when the time limit runs out; a test stands in for
// it to count the ends.

namespace tdk {

class RaceFlow {
 public:
  virtual ~RaceFlow() = default;
  /// Ends the race as lost to the clock.
  virtual void GameOver() = 0;
};

}  // namespace tdk
