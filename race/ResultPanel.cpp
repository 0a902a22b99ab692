/*
 * Writes the result texts twice each time the panel comes up: OnEnable fills them at once, and the
 * first LateUpdate after it repeats the work with the finish times known by then. Both go through
 * Write, which reads the standings and the clock afresh, and `written_` stops further passes.
 */
#include "race/ResultPanel.h"

#include "platform/engine/engine.h"
#include "platform/sdk/localized_text.h"
#include "race/Leaderboard.h"
#include "race/NNCar.h"
#include "race/RaceClock.h"
#include "race/RaceHud.h"
#include "state/tags.h"

namespace tdk {

void ResultPanel::Bind(Binder<ResultPanel>& b) {
  b.Field("outcomeKey", &ResultPanel::outcomeKey)
      .Field("standings", &ResultPanel::standings)
      .Field("clock", &ResultPanel::clock)
      .Field("title", &ResultPanel::title)
      .Field("placeText", &ResultPanel::placeText)
      .Field("order", &ResultPanel::order)
      .Field("times", &ResultPanel::times);
}

void ResultPanel::OnEnable() {
  // Cleared on each showing, so a panel opened again also gets its second pass.
  written_ = false;
  Write();
}

void ResultPanel::LateUpdate() {
  if (written_) return;
  written_ = true;
  Write();
}

void ResultPanel::Write() {
  Engine& e = engine();
  if (ui::Text* text = title.get()) text->text = Translated(e, outcomeKey);
  const GameObject* playerCar = e.FindWithTag(tags::PlayerCar);
  const NNCar* player = playerCar != nullptr ? playerCar->GetComponent<NNCar>() : nullptr;
  const RacePlace at = standings ? PlayerPlace(*standings, player) : RacePlace{};
  if (ui::Text* text = placeText.get()) text->text = PlaceText(at);
  // Without standings the order and times keep the text they had.
  if (!standings) return;
  std::string names, finishes;
  for (std::size_t i = 0; i < standings->car.size(); ++i) {
    const NNCar* racer = standings->car[i].get();
    // A skipped entry leaves a hole in the numbering: with entry 1 empty, the lines read 1, 3 and
    // so on.
    if (racer == nullptr) continue;
    const RaceFinish* done = clock ? clock->FinishOf(racer) : nullptr;
    // The player's line is marked; a racer still on the road has no time yet.
    if (!names.empty()) names += '\n', finishes += '\n';
    // `racer` is not null here, so with no player found no line is marked.
    names += std::to_string(i + 1) + (racer == player ? ". » " : ".   ") + racer->DriverName;
    finishes += done != nullptr ? RaceTimeText(done->seconds) : "–";
  }
  if (ui::Text* text = order.get()) text->text = names;
  if (ui::Text* text = times.get()) text->text = finishes;
}

}  // namespace tdk
