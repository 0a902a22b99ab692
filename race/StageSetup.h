#pragma once
// The stage set-up as the race flow and the player's car use it; a test stands in for it to
// choose the roster and watch the lap counter.

#include <vector>

#include "platform/engine/ref.h"

namespace tdk {

class GameObject;

class StageSetup {
 public:
  virtual ~StageSetup() = default;
  /// This race's rivals: pool templates in roster order.
  virtual const std::vector<Ref<GameObject>>& Roster() const = 0;
  /// The grid: entry i is where roster entry i starts.
  virtual const std::vector<Ref<GameObject>>& Grid() const = 0;
  /// Shows lap `i` of the race's laps.
  virtual void LapUpgrade(int i) = 0;
  /// Hides the lap counter and the time limit and stops the count (the race has ended).
  virtual void CloseUI() = 0;
};

}  // namespace tdk
