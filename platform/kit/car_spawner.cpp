#include "platform/engine/log.h"
#include "platform/kit/kit.h"

namespace tdk::kit {

void CarSpawner::Bind(Binder<CarSpawner>& b) {
  b.Field("vehicles", &CarSpawner::vehicles)
      .Field("selectedVehicle", &CarSpawner::selectedVehicle)
      .Field("spawnPoint", &CarSpawner::spawnPoint)
      .Method("Spawn", &CarSpawner::SpawnByName);
}

GameObject* CarSpawner::Spawn() {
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
  if (const GameObject* at = spawnPoint.get()) {
    car.transform().SetPosition(at->transform().Position());
    car.transform().SetRotation(at->transform().Rotation());
  }
  car.SetTag("PlayerCar");
  PlayerDriver* driver = car.GetComponent<PlayerDriver>();
  if (driver == nullptr) driver = &car.AddComponent<PlayerDriver>();
  if (const DriveSettings* drive = engine().Service<DriveSettings>()) {
    driver->autopilot = drive->autopilot;
  }
  if (Vehicle* vehicle = car.GetComponent<Vehicle>()) vehicle->Stop();
  car.SetActive(true);
  return &car;
}

}  // namespace tdk::kit
