#pragma once
// The six map scenes: one assembly, per-map data (track, start mode, police).

#include <string>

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

/// Assembles a map scene.
void BuildRaceScene(Scene& scene, const RaceMap& map);

}  // namespace tdk
