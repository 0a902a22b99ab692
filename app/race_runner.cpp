/*
 * Plays one race without a display and tabulates how it ended. RaceMapIndex turns a map name and
 * stage into an index that RunRace can use; RunRace stores both, loads the scene and steps the
 * game frame by frame, reading each watched car's progress between frames. The report it returns
 * is already sorted, and PrintRace numbers the rows in that order. Times are game seconds from the
 * engine's clock, not wall time.
 */
#include "app/race_runner.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/kit/kit.h"
#include "race/LevelController.h"
#include "race/NNCar.h"
#include "state/keys.h"
#include "state/map_table.h"
#include "state/tags.h"

namespace tdk {

namespace {

bool KnownStage(int stage) { return (stage >= 1 && stage <= 20) || (stage >= 100 && stage <= 102); }

// The cast to unsigned char matters because toupper is undefined for negative char values.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A car being watched: it has finished once it has counted every checkpoint of the race and
// crossed the line beyond the last of them.
struct Watched {
  // Both pointers belong to the loaded scene and are good only while it stays loaded.
  GameObject* car;
  const NNCar* progress;
  RaceEntry entry;
};

}  // namespace

// The map is checked before the stage, so when both are wrong the error names the map.
std::optional<int> RaceMapIndex(const std::string& map, int stage, std::string& error) {
  const auto it = std::find_if(kMaps.begin(), kMaps.end(),
                               [&](const MapInfo& m) { return m.scene == Upper(map); });
  if (it == kMaps.end()) {
    error = "unknown map " + map + " (ISTANBUL, NEWYORK, ALBERTA, NUUK, SAHARA or SALVADOR)";
    return std::nullopt;
  }
  if (!KnownStage(stage)) {
    error = "unknown stage " + std::to_string(stage) + " (1 to 20, or 100, 101, 102)";
    return std::nullopt;
  }
  return it->index;
}

// mapIndex is used unchecked to index kMaps, so it must come from RaceMapIndex or be a known
// index.
RaceReport RunRace(Game& game, int mapIndex, int stage, float cutoff,
                   const std::function<void(Engine&)>& loaded) {
  Engine& engine = game.engine;
  const MapInfo& map = kMaps[static_cast<std::size_t>(mapIndex)];
  RaceReport report{std::string(map.scene), stage, "", {}, 0.f};
  // Map and stage are stored before the load, so that they are in place when the scene starts.
  game.store->Set(keys::currentmap, mapIndex);
  game.store->Set(keys::stage, stage);
  engine.LoadScene(report.scene);
  game.Step();  // the load takes effect at the end of the frame
  if (loaded) loaded(engine);

  // The replay would take the cars over at the player's finish.
  if (GameObject* canvas = engine.FindByPath(paths::drivingCanvas)) {
    if (auto* recorder = canvas->GetComponent<kit::ReplayRecorder>()) recorder->SetEnabled(false);
  }
  const GameObject* container = engine.FindByPath(paths::waypoints);
  const GameObject* line = engine.FindByPath(paths::finishLine);
  const GameObject* lapLine = engine.FindByPath(paths::lapLine);
  GameObject* controller = engine.FindByPath(paths::gameController);
  // A race needs the waypoints, a controller and at least one of the two lines. Otherwise the
  // report goes back with no entries and zero seconds.
  if (container == nullptr || (line == nullptr && lapLine == nullptr) || controller == nullptr) {
    return report;
  }
  const int checkpoints = static_cast<int>(container->Children().size());

  // The start: the frame the player's car is on the grid.
  const float startLimit = engine.time().time() + 60.f;
  // Waits up to 60 game seconds for the player's car to appear; without one the report comes back
  // empty.
  while (engine.FindWithTag(tags::PlayerCar) == nullptr && engine.time().time() < startLimit) {
    game.Step();
  }
  GameObject* player = engine.FindWithTag(tags::PlayerCar);
  if (player == nullptr) return report;
  game.Step();  // the racers' components start
  // One frame is taken off because the step above has already moved the clock past the frame in
  // which the car was found.
  const double start = engine.time().timeExact() - game.FrameTime();

  // A sprint counts every checkpoint; a circuit the start crossing and each lap's checkpoints.
  const auto* level = controller->GetComponent<LevelController>();
  // With 10 checkpoints a sprint needs 10, and a circuit of 3 laps needs 1 + 3 × 10 = 31. A maxlap
  // below 1 counts as one lap.
  const int needed =
      lapLine != nullptr ? 1 + std::max(level->maxlap, 1) * checkpoints : checkpoints;
  const Transform& finish = (lapLine != nullptr ? lapLine : line)->transform();
  const Vec3 finishAt = finish.Position(), finishAlong = finish.Forward();

  std::vector<const GameObject*> panels;
  for (std::string_view path : paths::kResultPanels) {
    if (const GameObject* panel = engine.FindByPath(path)) panels.push_back(panel);
  }
  std::vector<Watched> cars;
  // A car without an NNCar has no progress to read and is left out of the report.
  auto watch = [&](GameObject& car, bool isPlayer, std::string label) {
    if (const auto* progress = car.GetComponent<NNCar>()) {
      cars.push_back({&car, progress, {"", std::move(label), isPlayer, std::nullopt, 0}});
    }
  };
  const int selected = game.store->Get(keys::selectCar);
  watch(*player, true, "player car " + std::to_string(selected));
  if (GameObject* rivals = engine.FindWithTag(tags::AICars)) {
    for (const auto& rival : rivals->Children()) {
      const auto index = kit::WaypointNumber(rival->Name());  // "Car 12(Clone)"
      watch(*rival, false, "pool " + (index ? std::to_string(*index) : rival->Name()));
    }
  }

  // Looks at the cars before stepping, so the loop ends with raceSeconds at the frame last
  // examined. With no cars to watch, everyone stays true and the first pass ends it.
  for (;;) {
    const double now = engine.time().timeExact();
    report.raceSeconds = static_cast<float>(now - start);
    bool everyone = true;
    for (Watched& w : cars) {
      const NNCar* progress = w.progress;
      // Frozen once the car has a time, so that driving on after the finish adds nothing.
      if (!w.entry.time) w.entry.checkpoints = progress->checkpoints_passed;
      w.entry.driver = progress->DriverName;
      if (!w.entry.time && progress->checkpoints_passed >= needed &&
          Dot(w.car->transform().Position() - finishAt, finishAlong) >= 0.f) {
        w.entry.time = report.raceSeconds;
      }
      everyone = everyone && w.entry.time.has_value();
    }
    for (const GameObject* panel : panels) {
      // The result is kept even if the panel is hidden later; of several active panels, the last
      // in the list wins.
      if (panel->ActiveSelf()) report.result = panel->Name();
    }
    // Out of time, the player's car stops where it is and the race is over.
    if (everyone || report.result == "GameOver" || report.raceSeconds >= cutoff) break;
    game.Step();
  }

  for (Watched& w : cars) report.entries.push_back(std::move(w.entry));
  // Stable, so equal cars keep the order they were watched in, the player first.
  std::stable_sort(report.entries.begin(), report.entries.end(),
                   [](const RaceEntry& a, const RaceEntry& b) {
                     if (a.time && b.time) return *a.time < *b.time;
                     // Exactly one of the two has finished here, and it goes first.
                     if (a.time || b.time) return a.time.has_value();
                     return a.checkpoints > b.checkpoints;
                   });
  return report;
}

void PrintRace(const RaceReport& report, std::ostream& out) {
  out << report.scene << " stage " << report.stage << ": "
      << (report.result.empty() ? "no result" : report.result) << "\n";
  out << "pos  driver        car              time\n";
  char line[128];
  int position = 0;
  for (const RaceEntry& e : report.entries) {
    // Cars without a finish are numbered on after the finishers.
    ++position;
    // The player is marked "you", after the driver's name if there is one.
    const std::string driver = !e.player          ? e.driver
                               : e.driver.empty() ? "you"
                                                  : e.driver + " (you)";
    if (e.time) {
      std::snprintf(line, sizeof line, "%3d  %-12s  %-14s %7.2f s\n", position, driver.c_str(),
                    e.car.c_str(), static_cast<double>(*e.time));
    } else {
      std::snprintf(line, sizeof line, "%3d  %-12s  %-14s     no finish (%d checkpoints)\n",
                    position, driver.c_str(), e.car.c_str(), e.checkpoints);
    }
    out << line;
  }
  std::snprintf(line, sizeof line, "race time %.2f s\n", static_cast<double>(report.raceSeconds));
  out << line;
}

}  // namespace tdk
