#pragma once
// The root of the milestone save file.

#include <vector>

#include "economy/LevelRewardData.h"
#include "platform/engine/json.h"
#include "platform/engine/reflection.h"

namespace tdk {

struct AllRewardData {
  std::vector<LevelRewardData> levelRewardDatas;  ///< one record per milestone, in catalogue order

  static void Bind(RecordBinder<AllRewardData>& b);

  /// The saved object: the single member `levelRewardDatas`.
  Json ToJson() const;
};

}  // namespace tdk
