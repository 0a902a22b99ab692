#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace tdk::kit {

/// Spawns the player's car from a list of car templates by index.
class CarSpawner : public Behaviour<CarSpawner> {
 public:
  static constexpr std::string_view kTypeName = "CarSpawner";
  static void Bind(Binder<CarSpawner>& b);
  std::vector<Ref<GameObject>> vehicles;  ///< car templates by catalogue index
  int selectedVehicle = 0;                ///< index to spawn
  Ref<GameObject> spawnPoint;             ///< where the player's car starts
  /// Copies vehicles[selectedVehicle] at the spawn point as a root, tags it as the player's car and
  /// gives it a PlayerDriver; returns it (nullptr for an index outside the list).
  GameObject* Spawn();

 private:
  void SpawnByName() { Spawn(); }  // the bind table's "Spawn": a handle has no Value form
};

/// Shows the driving canvas and has its CarSpawner spawn car `vehicle` (the first car when
/// the list has no such index). The player's car (found by its tag) then drives for the player
/// alone: its AiDriver goes and its own navigation markers (children with their tag) hide.
/// Returns that car, or nullptr when there is none.
GameObject* SpawnPlayerCar(Engine& engine, GameObject* canvas, int vehicle);

}  // namespace tdk::kit
