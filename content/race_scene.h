#pragma once
// The six map scenes: one assembly, per-map data (track, start mode, police).

#include <string>
#include <vector>

#include "platform/engine/scene.h"

namespace tdk {

class Log;

/// What differs between the map scenes.
struct RaceMap {
  std::string scene;      ///< "ISTANBUL" ...
  std::string trackFile;  ///< file in content/data/tracks
  bool introAnimation;    ///< the intro-animation start instead of the racers panel
  bool police;            ///< the scene has a police object
};

/// The six maps in map-index order.
const std::vector<RaceMap>& RaceMaps();

/// Cars in the catalogue, one player car template each (content/data/tuning.json).
int CatalogueSize(Log& log);

/// The kit's driving canvas "VHK_Canvas": its car spawner with the player car templates by
/// catalogue index (hidden under "Garage", spawned at `spawnPoint`), the control panel, the
/// replay recorder and the gas and handbrake pedals. `circuit`: the autopilot's route loops;
/// `roadWidth`: the metres it may use to pass. The templates go to `playerCars` when it is set.
GameObject& BuildDrivingCanvas(Scene& scene, GameObject& spawnPoint, bool circuit, float roadWidth,
                               std::vector<GameObject*>* playerCars = nullptr);

/// The "Pause" button on `canvas` and its "PauseMenu" with "Continue" and "Menu", bound to
/// the operations of the same names of `controller`.
GameObject& BuildPauseMenu(GameObject& canvas, Component& controller);

/// Adds the hidden `Countdown` panel to `canvas`: one large figure at a time over `seconds`,
/// and the beeps when it shows.
GameObject& BuildCountdown(GameObject& canvas, float seconds);

/// Assembles a map scene.
void BuildRaceScene(Scene& scene, const RaceMap& map);

}  // namespace tdk
