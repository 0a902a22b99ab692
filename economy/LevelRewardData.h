#pragma once
// One milestone as the save file holds it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/reflection.h"

namespace tdk {

struct LevelRewardData {
  int level = 0;          ///< the player level of the milestone
  int reward = 0;         ///< dollars paid on claim
  std::string classNAME;  ///< title shown with the milestone
  int takeReward = 0;     ///< 1 when claimed, else 0

  static void Bind(RecordBinder<LevelRewardData>& b);

  /// The saved object: `level`, `reward`, `classNAME`, `takeReward`, in that order.
  Json ToJson() const;
  /// Takes over the members of `saved` that fit, matched by name. A member that is missing
  /// keeps this record's value; one that does not fit keeps it too and is named in
  /// `problems`. A claim other than 0 counts as made, so a damaged one never pays twice.
  void Read(const Json& saved, std::vector<std::string>& problems);
};

}  // namespace tdk
