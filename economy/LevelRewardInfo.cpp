/*
 * Copies one milestone record to and from its save form: Values builds the record, GetSaveData
 * also remembers it, and LoadSaveData writes a saved one back.
 */
#include "economy/LevelRewardInfo.h"

namespace tdk {

void LevelRewardInfo::Bind(RecordBinder<LevelRewardInfo>& b) {
  b.Field("level", &LevelRewardInfo::level)
      .Field("reward", &LevelRewardInfo::reward)
      .Field("classNAME", &LevelRewardInfo::classNAME)
      .Field("takeReward", &LevelRewardInfo::takeReward)
      .Field("levelRewardData", &LevelRewardInfo::levelRewardData);
}

LevelRewardData LevelRewardInfo::GetSaveData() {
  levelRewardData = Values();
  return levelRewardData;
}

// Leaves the remembered levelRewardData as it was; GetSaveData renews it.
void LevelRewardInfo::LoadSaveData(const LevelRewardData& saved) {
  level = saved.level;
  reward = saved.reward;
  classNAME = saved.classNAME;
  takeReward = saved.takeReward;
}

LevelRewardData LevelRewardInfo::Values() const { return {level, reward, classNAME, takeReward}; }

}  // namespace tdk
