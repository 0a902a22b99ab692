#pragma once
// The menu's level milestones: one button per level that pays its reward once the player has
// reached it, a marker while the milestone of the current level is unclaimed, and the claims
// kept in a save file of their own.

#include <string_view>
#include <vector>

#include "economy/AllRewardData.h"
#include "economy/LevelRewardInfo.h"
#include "platform/engine/player_store.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class LevelRewardsController : public Behaviour<LevelRewardsController> {
 public:
  static constexpr std::string_view kTypeName = "LevelRewardsController";
  static void Bind(Binder<LevelRewardsController>& b);

  Ref<GameObject> rewbtnParent;              ///< parent of the buttons, one per milestone
  std::vector<Ref<GameObject>> rewbtn;       ///< the buttons, collected from `rewbtnParent`
  int currentLevel = 0;                      ///< copy of the stored `currentLevel`
  std::vector<Ref<ui::Text>> levelText;      ///< the buttons' texts tagged "LRlevel"
  std::vector<Ref<ui::Text>> rewardText;     ///< the buttons' texts tagged "LRreward"
  std::vector<Ref<ui::Text>> classNAMEText;  ///< the buttons' texts tagged "LRclassNAME"
  std::vector<LevelRewardInfo> lri;          ///< the catalogue: position p is level p + 1
  AllRewardData allRewardData;               ///< the save holder
  int dollar = 0;                            ///< copy of the stored `dollar`
  bool rewclick = false;                     ///< the texts have been collected
  Ref<GameObject> unlem;                     ///< shown while the current milestone is unclaimed

  /// The save file in the data folder.
  static constexpr std::string_view kSaveFile = "/TorqueDukeLRData.json";
  /// Look of a reached, unclaimed milestone.
  static constexpr Color kOpen{0, 255, 0, 255};

  void Start() override;
  /// Reads the claims and shows the marker for the milestone of the current level.
  void UnlemUpgrade();
  /// Collects the buttons and their tagged texts, once per scene load.
  void AddTexts();
  /// Writes every milestone's texts and shows which are claimed and which are open.
  void InfoUpgrade();
  /// Claims the milestone of the pressed button, if it is reached and not yet claimed.
  void RewardClick();
  /// Records every milestone as unclaimed.
  void ClearData();
  /// Applies the save file to the catalogue.
  void LoadGame();
  /// Writes the catalogue's claims to the save file.
  void SaveGame();

 private:
  bool Save(bool clearClaims, PlayerStore::Change with = {});
};

}  // namespace tdk
