#pragma once
// The menu's experience bar, level number, map unlock marks and level-up panel. The bar fills
// with experience from won races; a full bar raises the level, and the panel greets each new
// level once, on the first menu visit after it.

#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class ExpSystem : public Behaviour<ExpSystem> {
 public:
  static constexpr std::string_view kTypeName = "ExpSystem";
  static void Bind(Binder<ExpSystem>& b);

  float maxExp = 0.f;                               ///< copy of the stored `maxExp`
  float currentExp = 0.f;                           ///< copy of the stored `currentExp`
  Ref<ui::Slider> bar;                              ///< experience bar, 0 to 1
  int currentLevel = 0;                             ///< copy of the stored `currentLevel`
  int menuLevel = 0;                                ///< copy of the stored `menuLevel`
  Ref<ui::Text> levelText;                          ///< level number on the menu
  std::vector<Ref<GameObject>> newyork_unl;         ///< locked look, open look
  std::vector<Ref<GameObject>> alberta_unl;         ///< locked look, open look
  std::vector<Ref<GameObject>> salvador_unl;        ///< locked look, open look
  std::vector<Ref<GameObject>> nuuk_unl;            ///< locked look, open look
  std::vector<Ref<GameObject>> sahara_unl;          ///< locked look, open look
  Ref<ui::Text> levelUpText;                        ///< level number on the level-up panel
  Ref<GameObject> levelUpPanel;                     ///< the level-up panel
  std::vector<Ref<GameObject>> levelUpUnlockImage;  ///< maps opening at 2, 3, 10, 20, 30

  /// Experience a new player needs for level 2.
  static constexpr float kFirstMaxExp = 100.f;
  /// Growth of the bar at each level.
  static constexpr float kGrowth = 1.133f;

  /// One level-up when the bar is full: true when the level rose. Also the reward scene's rule.
  static bool LevelUpStep(float& currentExp, float& maxExp, int& currentLevel);

  void Start() override;
  /// Adds experience; a full bar raises the level and schedules the panel.
  void GainExp(float exp);
  /// Shows the level-up panel, with the picture of the map the new level opens.
  void LevelUpPanelOpen();

 private:
  void Store() const;
  void ShowProgress();
  void ShowUnlocks();
};

}  // namespace tdk
