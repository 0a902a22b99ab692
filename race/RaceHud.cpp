/*
 * Puts the player's place and race time on screen and shows their group while the race is on.
 * LateUpdate looks for the player's car until it has one, ranks it with PlayerPlace and formats
 * the result with PlaceText. Both helpers are free functions that need no HUD, so another panel
 * can use them too.
 */
#include "race/RaceHud.h"

#include <string>

#include "platform/engine/engine.h"
#include "race/Leaderboard.h"
#include "race/NNCar.h"
#include "race/RaceClock.h"
#include "state/tags.h"

namespace tdk {

RacePlace PlayerPlace(const Leaderboard& standings, const NNCar* player) {
  // Without this a null player would match the first empty entry of the list.
  if (player == nullptr) return {};
  for (std::size_t i = 0; i < standings.car.size(); ++i) {
    // The list order is the ranking: a match at index 2 of 6 entries gives {3, 6}. Empty entries
    // count as racers.
    if (standings.car[i].get() == player)
      return {static_cast<int>(i) + 1, static_cast<int>(standings.car.size())};
  }
  return {};
}

std::string PlaceText(RacePlace at) {
  return at.place > 0 ? std::to_string(at.place) + "/" + std::to_string(at.racers) : std::string();
}

void RaceHud::Bind(Binder<RaceHud>& b) {
  b.Field("standings", &RaceHud::standings)
      .Field("clock", &RaceHud::clock)
      .Field("placeText", &RaceHud::placeText)
      .Field("timeText", &RaceHud::timeText)
      .Field("readouts", &RaceHud::readouts);
}

void RaceHud::LateUpdate() {
  if (!player_) {
    if (GameObject* car = engine().FindWithTag(tags::PlayerCar))
      player_ = car->GetComponent<NNCar>();
  }
  // The read-outs show while the race is on; the result panel takes over from them.
  const bool racing = player_ && clock && clock->running;
  // Switched just when the state differs, not on every frame.
  if (GameObject* group = readouts.get(); group != nullptr && group->ActiveSelf() != racing)
    group->SetActive(racing);
  if (ui::Text* text = placeText.get())
    text->text = PlaceText(standings ? PlayerPlace(*standings, player_.get()) : RacePlace{});
  if (ui::Text* text = timeText.get(); text != nullptr && clock) {
    // A recorded finish freezes the shown time; until then the running clock shows.
    const RaceFinish* done = clock->FinishOf(player_.get());
    text->text = RaceTimeText(done != nullptr ? done->seconds : clock->seconds);
  }
}

}  // namespace tdk
