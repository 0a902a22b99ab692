/*
 * Moves the minimap's dots with the cars: LateUpdate looks up the player's car and the rivals'
 * parent until it has them, then passes each dot with its car to Track.
 */
#include "race/Minimap.h"

#include "platform/engine/engine.h"
#include "state/tags.h"

namespace tdk {

namespace {

// Puts a dot where its car is, and shows it only while there is one.
void Track(GameObject* dot, const GameObject* car, const Minimap& map) {
  if (dot == nullptr) return;
  if (dot->ActiveSelf() != (car != nullptr)) dot->SetActive(car != nullptr);
  if (car == nullptr) return;
  if (auto* rect = dot->GetComponent<ui::RectTransform>())
    rect->anchoredPosition = map.MapPoint(car->transform().Position());
}

}  // namespace

void Minimap::Bind(Binder<Minimap>& b) {
  b.Field("worldCenter", &Minimap::worldCenter)
      .Field("unitsPerMetre", &Minimap::unitsPerMetre)
      .Field("playerDot", &Minimap::playerDot)
      .Field("rivalDots", &Minimap::rivalDots);
}

Vec2 Minimap::MapPoint(Vec3 world) const {
  return {(world.x - worldCenter.x) * unitsPerMetre, (world.z - worldCenter.y) * unitsPerMetre};
}

void Minimap::LateUpdate() {
  Engine& e = engine();
  if (!player_) player_ = e.FindWithTag(tags::PlayerCar);
  if (!rivals_) rivals_ = e.FindWithTag(tags::AICars);
  if (playerDot) Track(&playerDot->gameObject(), player_.get(), *this);
  const GameObject* rivals = rivals_.get();
  for (std::size_t i = 0; i < rivalDots.size(); ++i) {
    // Pairs by child index, so a change in the children's order changes which dot a rival gets.
    const GameObject* car =
        rivals != nullptr && i < rivals->Children().size() ? rivals->Children()[i].get() : nullptr;
    Track(rivalDots[i].get(), car, *this);
  }
}

}  // namespace tdk
