/*
 * Ranks the racers by checkpoints passed and writes the standings as text. Start collects the cars
 * once, so it must run after the rivals and the player's car exist; cars added later are not
 * picked up. Each DoLeaderboard call then drops lost cars, sorts, redraws and returns the place
 * asked for.
 */
#include "race/Leaderboard.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "race/NNCar.h"
#include "state/keys.h"
#include "state/tags.h"

namespace tdk {

void Leaderboard::Bind(Binder<Leaderboard>& b) {
  b.Field("car", &Leaderboard::car)
      .Field("tmpro", &Leaderboard::tmpro)
      .Field("sb", &Leaderboard::sb)
      .Field("focuscar", &Leaderboard::focuscar)
      .Field("ptext", &Leaderboard::ptext)
      .Field("name", &Leaderboard::name)
      .Method("DoLeaderboard", &Leaderboard::DoLeaderboard);
}

void Leaderboard::Start() {
  Engine& e = engine();
  if (GameObject* board = e.FindWithTag(tags::leaderboard)) tmpro = board->GetComponent<ui::Text>();
  if (tmpro) tmpro->text = "Leaderboard";
  NNCar* player = nullptr;
  if (GameObject* playerCar = e.FindWithTag(tags::PlayerCar))
    player = playerCar->GetComponent<NNCar>();
  if (player != nullptr) car.emplace_back(player);
  name = e.store().Get(keys::name);
  // The player's line is found by comparing names, so the car must carry the same stored name as
  // focuscar.
  if (player != nullptr) player->DriverName = name;
  focuscar = name;
  if (GameObject* rivals = e.FindWithTag(tags::AICars)) {
    for (const auto& child : rivals->Children()) {
      if (NNCar* rival = child->GetComponent<NNCar>()) car.emplace_back(rival);
    }
  }
  if (GameObject* label = e.FindWithTag(tags::PlayerCarPosition))
    ptext = label->GetComponent<ui::Text>();
}

int Leaderboard::DoLeaderboard(std::string DriverName) {
  sb.clear();
  // A racer whose car is gone has no place.
  std::erase_if(car, [](const Ref<NNCar>& r) { return !r; });
  // Stable, so level racers keep their previous order instead of swapping between redraws: counts
  // of 5, 7 and 5 put the second car first and leave the other two as they were.
  std::stable_sort(car.begin(), car.end(), [](const Ref<NNCar>& a, const Ref<NNCar>& b) {
    return a->checkpoints_passed > b->checkpoints_passed;
  });
  int result = -1;
  for (std::size_t i = 0; i < car.size(); ++i) {
    const int p = static_cast<int>(i) + 1;
    const std::string& racer = car[i]->DriverName;
    sb += std::to_string(p) + " " + racer;
    if (racer == focuscar) {
      if (ptext) ptext->text = std::to_string(p);
      sb += " <<<";
    }
    sb += '\n';
    if (racer == DriverName) result = p;
  }
  if (tmpro) tmpro->text = sb;
  return result;
}

}  // namespace tdk
