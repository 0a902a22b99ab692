#pragma once
// A menu scene holding only the milestone panel, built as the menu builds it, over a player
// store and a data folder of its own.

#include <fstream>
#include <sstream>
#include <string>

#include "../support/headless_world.h"
#include "content/milestone_panel.h"
#include "economy/LevelRewardsController.h"
#include "platform/engine/json.h"

namespace tdk::test::milestones {

inline constexpr const char* kSaveName = "TorqueDukeLRData.json";

class MilestoneWorld : public HeadlessWorld {
 protected:
  MilestoneWorld() : HeadlessWorld("milestones") {
    scenes.Add("MENU", [](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.SetLayer(GameObject::kUiLayer);
      canvas.AddComponent<ui::Canvas>();
      BuildMilestonePanel(canvas);
    });
  }

  /// A run of the game at `level` with `dollars`, in the menu once its components started.
  void Open(int level, int dollars = 0) {
    store->Set(keys::currentLevel, level);
    store->Set(keys::dollar, dollars);
    Restart();
  }
  /// The game started again over the same store and data folder.
  void Restart() { Start("MENU", 2); }
  LevelRewardsController& Controller() const {
    return Get<LevelRewardsController>("Canvas/Milestones");
  }
  static std::string Button(int level) {
    return "Canvas/Milestones/MilestonePanel/List/Content/" + std::to_string(level);
  }
  static std::string ButtonText(int level, const char* child) {
    return Button(level) + "/" + child;
  }
  bool MarkerShown() const { return Shown("Canvas/Milestones/Open/Unlem"); }
  /// Opens the panel with its own control, as the player does.
  void ShowPanel() { Press("Canvas/Milestones/Open"); }
  /// Presses a milestone button the way the driver or a key can, usable or not.
  void Call(int level) {
    engine->ui().SetSelected(&Object(Button(level)));
    ASSERT_TRUE(CallMethod(Controller(), "RewardClick", {}).ok);
  }
  bool Usable(int level) const { return Get<ui::Button>(Button(level)).IsUsable(); }
  int Reward(int level) const {
    return Controller().lri.at(static_cast<std::size_t>(level - 1)).reward;
  }

  std::filesystem::path SavePath() const { return dir / kSaveName; }
  std::string SaveText() const {
    std::ifstream in(SavePath());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  Json Saved() const { return ParseJson(SaveText()).value_or(Json()); }
  void WriteSave(const std::string& text) const { std::ofstream(SavePath()) << text; }
  /// Levels whose saved record says claimed.
  std::vector<int> SavedClaims() const {
    std::vector<int> levels;
    const Json saved = Saved();
    for (const Json& r : saved.at("levelRewardDatas"))
      if (r.at("takeReward") == 1) levels.push_back(r.at("level").get<int>());
    return levels;
  }
};

}  // namespace tdk::test::milestones
