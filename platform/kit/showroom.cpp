/*
 * Spawns the whole list up front and then only switches which copy is active, so stepping through
 * the cars creates nothing new. Start fills spawned_ in the order of vehicles and settles current;
 * Next and Previous work out a wrapped index and pass it to Show, which stores it. Until Start has
 * run, spawned_ is empty and both steps do nothing.
 */
#include "platform/kit/showroom.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"

namespace tdk::kit {

void Material::Bind(RecordBinder<Material>& b) {
  b.Field("name", &Material::name).Field("color", &Material::color);
}

void MeshRenderer::Bind(Binder<MeshRenderer>& b) { b.Field("material", &MeshRenderer::material); }

void Showroom::Bind(Binder<Showroom>& b) {
  b.Field("vehicles", &Showroom::vehicles)
      .Field("spawnPoint", &Showroom::spawnPoint)
      .Field("indexKey", &Showroom::indexKey)
      .Field("current", &Showroom::current)
      .Method("Next", &Showroom::Next)
      .Method("Previous", &Showroom::Previous);
}

void Showroom::Start() {
  if (const PlayerStore* store = engine().services().store; store != nullptr && !indexKey.empty())
    current = store->GetInt(indexKey);
  GameObject& at = spawnPoint ? *spawnPoint.get() : gameObject();
  for (const Ref<GameObject>& original : vehicles) {
    if (original == nullptr) {
      engine().log().Error("Showroom: a car template is missing");
      // An empty slot keeps the later cars at the same index as in vehicles; stepping onto it
      // shows no car.
      spawned_.emplace_back(nullptr);
      continue;
    }
    GameObject& car = engine().Instantiate(*original, &at);
    car.transform().localPosition = {};
    car.transform().localRotation = {};
    spawned_.emplace_back(&car);
  }
  // Checked after the spawning, since the range is the length of spawned_. An empty list ends up
  // here too, and Show then has nothing to switch.
  if (current < 0 || current >= static_cast<int>(spawned_.size())) {
    engine().log().Warning("Showroom: no car at index " + std::to_string(current) +
                           "; showing the first");
    current = 0;
  }
  Show(current);
}

void Showroom::Next() {
  if (spawned_.empty()) return;
  Show(current + 1 >= static_cast<int>(spawned_.size()) ? 0 : current + 1);
}

void Showroom::Previous() {
  if (spawned_.empty()) return;
  Show(current - 1 < 0 ? static_cast<int>(spawned_.size()) - 1 : current - 1);
}

GameObject* Showroom::Shown() const {
  if (current < 0 || current >= static_cast<int>(spawned_.size())) return nullptr;
  return spawned_[static_cast<std::size_t>(current)].get();
}

void Showroom::Show(int index) {
  current = index;
  for (std::size_t i = 0; i < spawned_.size(); ++i)
    if (GameObject* car = spawned_[i].get()) car->SetActive(static_cast<int>(i) == current);
}

}  // namespace tdk::kit
