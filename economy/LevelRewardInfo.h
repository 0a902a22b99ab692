#pragma once
// One milestone of the catalogue: the level, what it pays, its title and whether it is claimed.

#include <string>

#include "economy/LevelRewardData.h"
#include "platform/engine/reflection.h"

namespace tdk {

struct LevelRewardInfo {
  int level = 0;                    ///< the player level of the milestone
  int reward = 0;                   ///< dollars paid on claim
  std::string classNAME;            ///< title shown with the milestone
  int takeReward = 0;               ///< 1 when claimed, else 0
  LevelRewardData levelRewardData;  ///< the save record last made from this record

  static void Bind(RecordBinder<LevelRewardInfo>& b);

  /// This record as a new save record, remembered in `levelRewardData`.
  LevelRewardData GetSaveData();
  /// Copies every member of a save record, the level, reward and title included.
  void LoadSaveData(const LevelRewardData& levelRewardData);
  /// This record's values as a save record, without remembering it.
  LevelRewardData Values() const;
};

}  // namespace tdk
