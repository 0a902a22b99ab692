/*
 * Fills the racers panel in two steps. Start copies the stage, picks the objective banner, draws
 * random flags and one title, and schedules PlayerList, which later counts the rivals and shows
 * that many entries plus one for the player in both lists. Entries are switched on here but not
 * off, so they have to start hidden.
 */
#include "race/RacerPanelController.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"
#include "state/tags.h"

namespace tdk {

namespace {

// Entries 0..last, as far as the list reaches.
void ShowFirst(const std::vector<Ref<GameObject>>& list, std::size_t last) {
  // `last` is an index, hence the + 1: with 5 rivals entries 0 to 5 show, six in all. A shorter
  // list shows whole.
  const std::size_t end = std::min(list.size(), last + 1);
  for (std::size_t i = 0; i < end; ++i) SetActive(list[i], true);
}

}  // namespace

void RacerPanelController::Bind(Binder<RacerPanelController>& b) {
  b.Field("stage", &RacerPanelController::stage)
      .Field("timObj", &RacerPanelController::timObj)
      .Field("firstObj", &RacerPanelController::firstObj)
      .Field("flagImage", &RacerPanelController::flagImage)
      .Field("flagSprite", &RacerPanelController::flagSprite)
      .Field("flagImage2", &RacerPanelController::flagImage2)
      .Field("winplayers", &RacerPanelController::winplayers)
      .Field("loseplayers", &RacerPanelController::loseplayers)
      .Field("titles", &RacerPanelController::titles)
      .Method("PlayerList", &RacerPanelController::PlayerList)
      .Method("MenuGo", &RacerPanelController::MenuGo)
      .Method("WinGo", &RacerPanelController::WinGo);
}

void RacerPanelController::Start() {
  Engine& e = engine();
  stage = e.store().Get(keys::stage);
  // Stages 5, 10 and 15 get the time trial banner, any other stage the "finish first" one.
  SetActive(stage == 5 || stage == 10 || stage == 15 ? timObj : firstObj, true);
  auto paint = [&](const std::vector<Ref<ui::Image>>& images) {
    if (flagSprite.empty()) return;
    for (const auto& image : images) {
      // Drawn before the image is checked, so a missing image still uses up a draw. Two images may
      // get the same flag.
      const int pick = e.random().Range(0, static_cast<int>(flagSprite.size()));
      if (image) image->sprite = flagSprite[static_cast<std::size_t>(pick)];
    }
  };
  paint(flagImage);
  paint(flagImage2);
  if (!titles.empty()) {
    SetActive(
        titles[static_cast<std::size_t>(e.random().Range(0, static_cast<int>(titles.size())))],
        true);
  }
  // The name must stay the one registered in Bind. The rivals are counted when the call runs, not
  // now.
  Invoke("PlayerList", 1.f);
}

void RacerPanelController::PlayerList() {
  // Without the rivals' container the player still has an entry.
  const GameObject* rivals = engine().FindWithTag(tags::AICars);
  const std::size_t m = rivals != nullptr ? rivals->Children().size() : 0;
  ShowFirst(winplayers, m);
  ShowFirst(loseplayers, m);
}

void RacerPanelController::MenuGo() { engine().LoadScene("MENU"); }

void RacerPanelController::WinGo() { engine().LoadScene("Win"); }

}  // namespace tdk
