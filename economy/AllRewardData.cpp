/*
 * Builds the save file's root object; each milestone record writes itself, and the array keeps the
 * vector's order.
 */
#include "economy/AllRewardData.h"

namespace tdk {

void AllRewardData::Bind(RecordBinder<AllRewardData>& b) {
  b.Field("levelRewardDatas", &AllRewardData::levelRewardDatas);
}

Json AllRewardData::ToJson() const {
  Json list = Json::array();
  for (const LevelRewardData& d : levelRewardDatas) list.push_back(d.ToJson());
  Json out = Json::object();
  out["levelRewardDatas"] = std::move(list);
  return out;
}

}  // namespace tdk
