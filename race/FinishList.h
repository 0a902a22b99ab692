#pragma once
// The standings shown at the finish, as the player's car fills them in; a test stands in for
// them to count the fillings.

namespace tdk {

class FinishList {
 public:
  virtual ~FinishList() = default;
  /// Copies the live standings into the finish list and hides the live ones.
  virtual void GenerateLB() = 0;
};

}  // namespace tdk
