#pragma once
// One headless race of a map and career stage, watched to the last finisher: every car's
// finishing place and time.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/game.h"

namespace tdk {

/// One car of a finished race.
struct RaceEntry {
  std::string driver;         ///< its driver's name
  std::string car;            ///< "player car N" or "pool N"
  bool player = false;        ///< the player's car (driven by the autopilot)
  std::optional<float> time;  ///< seconds from the race start to its finish; none: no finish
  int checkpoints = 0;        ///< checkpoints counted
};

struct RaceReport {
  std::string scene;               ///< the map scene
  int stage = 0;                   ///< the career stage
  std::string result;              ///< the result panel the race ended on, "" for none
  std::vector<RaceEntry> entries;  ///< finishers by time, then the others
  float raceSeconds = 0.f;         ///< game seconds from the race start to the end of the watch
};

/// Finds the map scene named `map` (any letter case) and checks `stage`; the map's index, or
/// nullopt with `error` filled.
std::optional<int> RaceMapIndex(const std::string& map, int stage, std::string& error);

/// Runs the race of map `mapIndex`, `stage` in `game`: stores the map and stage, loads the scene
/// and steps until every car has finished, the time limit has ended the race, or `cutoff`
/// game seconds after the start. The replay is switched off so the rivals race on past the
/// player's finish. `loaded` runs once the scene is loaded, before its first step.
RaceReport RunRace(Game& game, int mapIndex, int stage, float cutoff = 600.f,
                   const std::function<void(Engine&)>& loaded = {});

/// Prints the report as a table.
void PrintRace(const RaceReport& report, std::ostream& out);

}  // namespace tdk
