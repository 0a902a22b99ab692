#pragma once
// The finish list: the standings frozen as they stood at the last update.

#include <string_view>

#include "platform/engine/reflection.h"
#include "race/FinishList.h"

namespace tdk {

class leaderboardFinishUI : public Behaviour<leaderboardFinishUI>, public FinishList {
 public:
  static constexpr std::string_view kTypeName = "leaderboardFinishUI";
  static void Bind(Binder<leaderboardFinishUI>& b);

  Ref<GameObject> lb;  ///< the live standings object

  /// Copies the standings text into this object's text and hides the live standings.
  void GenerateLB() override;
};

}  // namespace tdk
