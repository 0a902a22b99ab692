/*
 * Puts the player's car into the world as a copy of a template from a CarSpawner's list.
 * SpawnPlayerCar shows the canvas, corrects the index and runs Spawn, then finds the car by its
 * tag instead of using Spawn's result. The tag set in Spawn therefore links the two, and a car
 * already tagged is prepared even without a canvas.
 */
#include "platform/kit/car_spawner.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/ai_driver.h"
#include "platform/kit/game_names.h"
#include "platform/kit/kit_settings.h"
#include "platform/kit/player_driver.h"
#include "platform/kit/vehicle.h"

namespace tdk::kit {

void CarSpawner::Bind(Binder<CarSpawner>& b) {
  b.Field("vehicles", &CarSpawner::vehicles)
      .Field("selectedVehicle", &CarSpawner::selectedVehicle)
      .Field("spawnPoint", &CarSpawner::spawnPoint)
      .Method("Spawn", &CarSpawner::SpawnByName);
}

GameObject* CarSpawner::Spawn() {
  // The sign is tested first, since a negative index cast to size_t would become a huge one.
  if (selectedVehicle < 0 || selectedVehicle >= static_cast<int>(vehicles.size())) {
    engine().log().Error("CarSpawner: no car template at index " + std::to_string(selectedVehicle));
    return nullptr;
  }
  const GameObject* original = vehicles[static_cast<std::size_t>(selectedVehicle)].get();
  if (original == nullptr) {
    engine().log().Error("CarSpawner: the car template at index " +
                         std::to_string(selectedVehicle) + " is gone");
    return nullptr;
  }
  // Templates sit hidden in the garage; the copy is posed and given its driver while still
  // hidden, so its components wake up on the grid.
  GameObject& car = engine().Instantiate(*original, nullptr);
  // Without a spawn point the copy keeps the pose it was instantiated with.
  if (const GameObject* at = spawnPoint.get()) {
    car.transform().SetPosition(at->transform().Position());
    car.transform().SetRotation(at->transform().Rotation());
  }
  car.SetTag(NamesOf(engine()).playerCarTag);
  PlayerDriver* driver = car.GetComponent<PlayerDriver>();
  // A template that brings its own PlayerDriver keeps it, so the car doesn't end up with two.
  if (driver == nullptr) driver = &car.AddComponent<PlayerDriver>();
  if (const DriveSettings* drive = engine().Service<DriveSettings>()) {
    driver->autopilot = drive->autopilot;
  }
  if (Vehicle* vehicle = car.GetComponent<Vehicle>()) vehicle->Stop();
  car.SetActive(true);
  return &car;
}

GameObject* SpawnPlayerCar(Engine& engine, GameObject* canvas, int vehicle) {
  if (canvas != nullptr) {
    canvas->SetActive(true);
    if (auto* spawner = canvas->GetComponent<CarSpawner>()) {
      // A stored index from another catalogue must not leave the player without a car.
      if (vehicle < 0 || vehicle >= static_cast<int>(spawner->vehicles.size())) {
        engine.log().Warning("CarSpawner: no car " + std::to_string(vehicle) +
                             ", spawning car 0 instead");
        // With three templates, index 7 becomes 0. With an empty list 0 is out of range too, and
        // Spawn logs an error and returns nullptr.
        vehicle = 0;
      }
      spawner->selectedVehicle = vehicle;
      spawner->Spawn();
    }
  }
  const GameNames& names = NamesOf(engine);
  GameObject* player = engine.FindWithTag(names.playerCarTag);
  if (player == nullptr) return nullptr;
  if (auto* ai = player->GetComponent<AiDriver>()) engine.Destroy(*ai);
  for (const auto& child : player->Children()) {
    if (child->CompareTag(names.markerTag)) child->SetActive(false);
  }
  return player;
}

}  // namespace tdk::kit
