#include "menu/ExpSystem.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"

namespace tdk {

namespace {

// Maps in the order of `levelUpUnlockImage`, with the level that opens each.
constexpr int kUnlockLevels[] = {2, 3, 10, 20, 30};

void Show(const std::vector<Ref<GameObject>>& looks, bool open) {
  if (looks.size() > 0) {
    if (GameObject* locked = looks[0].get()) locked->SetActive(!open);
  }
  if (looks.size() > 1) {
    if (GameObject* opened = looks[1].get()) opened->SetActive(open);
  }
}

}  // namespace

void ExpSystem::Bind(Binder<ExpSystem>& b) {
  b.Field("maxExp", &ExpSystem::maxExp)
      .Field("currentExp", &ExpSystem::currentExp)
      .Field("bar", &ExpSystem::bar)
      .Field("currentLevel", &ExpSystem::currentLevel)
      .Field("menuLevel", &ExpSystem::menuLevel)
      .Field("levelText", &ExpSystem::levelText)
      .Field("newyork_unl", &ExpSystem::newyork_unl)
      .Field("alberta_unl", &ExpSystem::alberta_unl)
      .Field("salvador_unl", &ExpSystem::salvador_unl)
      .Field("nuuk_unl", &ExpSystem::nuuk_unl)
      .Field("sahara_unl", &ExpSystem::sahara_unl)
      .Field("levelUpText", &ExpSystem::levelUpText)
      .Field("levelUpPanel", &ExpSystem::levelUpPanel)
      .Field("levelUpUnlockImage", &ExpSystem::levelUpUnlockImage)
      .Method("GainExp", &ExpSystem::GainExp)
      .Method("LevelUpPanelOpen", &ExpSystem::LevelUpPanelOpen);
}

bool ExpSystem::LevelUpStep(float& currentExp, float& maxExp, int& currentLevel) {
  // A damaged store could hold a bar of zero, negative or no size, which every step would call
  // full, or experience that is not a number; both restart from a new player's values.
  if (!std::isfinite(maxExp) || maxExp <= 0.f) maxExp = kFirstMaxExp;
  if (!std::isfinite(currentExp)) currentExp = 0.f;
  if (currentExp < maxExp || currentLevel == INT_MAX) return false;
  currentLevel += 1;
  currentExp -= maxExp;
  // Some 670 levels in, the product leaves the float range; the bar stops growing there.
  const float grown = maxExp * kGrowth;
  maxExp = std::isfinite(grown) ? grown : FLT_MAX;
  return true;
}

void ExpSystem::Start() {
  const PlayerStore& store = engine().store();
  currentExp = store.Get(keys::currentExp);
  maxExp = store.Get(keys::maxExp);
  currentLevel = store.Get(keys::currentLevel);
  menuLevel = store.Get(keys::menuLevel);
  if (LevelUpStep(currentExp, maxExp, currentLevel)) Store();
  if (menuLevel < currentLevel) {
    Invoke("LevelUpPanelOpen", 1.f);
    menuLevel = currentLevel;
    engine().store().Set(keys::menuLevel, menuLevel);
  }
  ShowProgress();
  ShowUnlocks();
}

void ExpSystem::GainExp(float exp) {
  // Experience that is not a finite number would leave the bar unreadable for good.
  if (std::isfinite(exp)) currentExp += exp;
  if (!std::isfinite(currentExp)) currentExp = maxExp;
  if (LevelUpStep(currentExp, maxExp, currentLevel)) Invoke("LevelUpPanelOpen", 1.f);
  Store();
  ShowProgress();
}

void ExpSystem::LevelUpPanelOpen() {
  if (GameObject* panel = levelUpPanel.get()) panel->SetActive(true);
  for (std::size_t i = 0; i < std::size(kUnlockLevels); ++i) {
    if (currentLevel != kUnlockLevels[i]) continue;
    if (i < levelUpUnlockImage.size()) {
      if (GameObject* picture = levelUpUnlockImage[i].get()) picture->SetActive(true);
    }
  }
}

void ExpSystem::Store() const {
  PlayerStore& store = engine().store();
  store.Set(keys::currentExp, currentExp);
  store.Set(keys::maxExp, maxExp);
  store.Set(keys::currentLevel, currentLevel);
}

void ExpSystem::ShowProgress() {
  // The step above keeps maxExp positive and finite, so the fill is a number.
  if (ui::Slider* slider = bar.get()) slider->SetValue(currentExp / maxExp);
  const std::string level = std::to_string(currentLevel);
  if (ui::Text* text = levelText.get()) text->text = level;
  if (ui::Text* text = levelUpText.get()) text->text = level;
}

void ExpSystem::ShowUnlocks() {
  // Thresholds rise, so the first map still locked ends the walk.
  const std::vector<Ref<GameObject>>* looks[] = {&newyork_unl, &alberta_unl, &nuuk_unl, &sahara_unl,
                                                 &salvador_unl};
  for (std::size_t i = 0; i < std::size(kUnlockLevels); ++i) {
    if (currentLevel < kUnlockLevels[i]) return;
    Show(*looks[i], true);
  }
}

}  // namespace tdk
