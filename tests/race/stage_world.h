#pragma once
// A headless race scene for the stage set-up and the standings: the pool, the grid, the
// track's checkpoints, the standings and the racers panel, with a player state store and
// the local analytics. The race flow's start is played by RaceStart as the flow does it.

#include <string>
#include <vector>

#include "../support/headless_world.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "race/Checkpoints.h"
#include "race/Leaderboard.h"
#include "race/LevelController.h"
#include "race/NNCar.h"
#include "race/RaceFlow.h"
#include "race/RacerPanelController.h"
#include "race/leaderboardFinishUI.h"
#include "state/map_table.h"

namespace tdk::test {

// Sits where the race flow sits and counts the time limit's calls into it.
class GameOverProbe : public Behaviour<GameOverProbe>, public RaceFlow {
 public:
  static constexpr std::string_view kTypeName = "GameController";
  static void Bind(Binder<GameOverProbe>& b) { b.Field("gameOvers", &GameOverProbe::gameOvers); }
  void GameOver() override { ++gameOvers; }
  int gameOvers = 0;
};

/// What varies between the scenes of the tests.
struct Layout {
  int pool = 49;         ///< pool cars "Car 0".."Car pool-1"
  int spawns = 6;        ///< grid placements
  int checkpoints = 4;   ///< "Waypoint 0".."Waypoint n-1"
  int presetRivals = 0;  ///< racing copies already under "AICars"
  bool flagSprites = true;
};

inline GameObject& Racer(GameObject& parent, const std::string& name) {
  GameObject& car = parent.CreateChild(name);
  car.AddComponent<Rigidbody>();
  auto& progress = car.AddComponent<NNCar>();
  progress.tmpro = &car.CreateChild("Label").AddComponent<ui::Text>();
  return car;
}

inline void BuildRace(Scene& s, const Layout& layout) {
  GameObject& flow = s.CreateObject("GameController");
  flow.SetTag("GameController");
  auto& sound = flow.AddComponent<AudioSource>();
  sound.clip = "timetrial";
  sound.SetEnabled(false);  // switched on by the set-up when the stage wants it
  auto& level = flow.AddComponent<LevelController>();
  flow.AddComponent<GameOverProbe>();

  GameObject& pool = s.CreateObject("Cars");
  for (int i = 0; i < layout.pool; ++i) {
    GameObject& car = Racer(pool, "Car " + std::to_string(i));
    car.GetComponent<NNCar>()->SetEnabled(false);  // the race start enables the copies
    level.Cars.emplace_back(&car);
  }
  pool.SetActive(false);
  GameObject& grid = s.CreateObject("SpawnPoints");
  for (int i = 0; i < layout.spawns; ++i) {
    GameObject& spot = grid.CreateChild("Spawn " + std::to_string(i));
    spot.transform().localPosition = {3.f * static_cast<float>(i), 0.f,
                                      -5.f * static_cast<float>(i)};
    spot.transform().localRotation = Quat::Euler({0.f, 10.f * static_cast<float>(i), 0.f});
    level.spawnPoints.emplace_back(&spot);
  }
  GameObject& rivals = s.CreateObject("AICars");
  rivals.SetTag("AICars");
  for (int i = 0; i < layout.presetRivals; ++i) rivals.CreateChild("Rival " + std::to_string(i));

  GameObject& track = s.CreateObject("Waypoints Container");
  for (int i = 0; i < layout.checkpoints; ++i)
    track.CreateChild("Waypoint " + std::to_string(i)).SetTag("Checkpoint");
  track.CreateChild("Finish").SetTag("Finish");
  track.AddComponent<Checkpoints>();

  GameObject& board = s.CreateObject("Leaderboard");
  board.SetTag("leaderboard");
  board.AddComponent<ui::Text>();
  board.AddComponent<Leaderboard>().SetEnabled(false);
  GameObject& finish = s.CreateObject("LbFin");
  finish.SetTag("LbFin");
  finish.AddComponent<ui::Text>();
  finish.AddComponent<leaderboardFinishUI>().lb = &board;
  s.CreateObject("PositionLabel").SetTag("PlayerCarPosition");
  s.Roots().back()->AddComponent<ui::Text>();

  GameObject& garage = s.CreateObject("Garage");
  GameObject& player = Racer(garage, "Player Car");
  player.transform().localPosition = {1.f, 0.f, -60.f};
  player.transform().localRotation = Quat::Euler({0.f, 180.f, 0.f});
  garage.SetActive(false);
  GameObject& police = s.CreateObject("Police");
  police.SetActive(false);
  level.police = &police;

  GameObject& canvas = s.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  canvas.AddComponent<ui::Canvas>();
  GameObject& limit = canvas.CreateChild("TimeLimit");
  level.rtimeText = &limit.CreateChild("Text").AddComponent<ui::Text>();
  limit.SetActive(false);
  level.rtimeObj = &limit;
  GameObject& laps = canvas.CreateChild("LapCounter");
  level.lapText = &laps.CreateChild("Text").AddComponent<ui::Text>();
  laps.SetActive(false);
  level.lapObj = &laps;

  GameObject& racers = canvas.CreateChild("RacersPanel");
  auto& panel = racers.AddComponent<RacerPanelController>();
  auto hidden = [&](GameObject& parent, const std::string& name) -> GameObject& {
    GameObject& o = parent.CreateChild(name);
    o.SetActive(false);
    return o;
  };
  panel.timObj = &hidden(racers, "TimeTrial");
  panel.firstObj = &hidden(racers, "FinishFirst");
  for (int i = 0; i < 3; ++i) {
    panel.flagImage.emplace_back(
        &racers.CreateChild("Flag " + std::to_string(i)).AddComponent<ui::Image>());
    panel.flagImage2.emplace_back(
        &racers.CreateChild("Flag2 " + std::to_string(i)).AddComponent<ui::Image>());
    panel.titles.emplace_back(&hidden(racers, "Title " + std::to_string(i)));
  }
  if (layout.flagSprites) panel.flagSprite = {"flag-tr", "flag-us", "flag-ca", "flag-br"};
  GameObject& win = racers.CreateChild("WinPlayers");
  GameObject& lose = racers.CreateChild("LosePlayers");
  for (int i = 0; i < 7; ++i) {
    panel.winplayers.emplace_back(&hidden(win, "Entry " + std::to_string(i)));
    panel.loseplayers.emplace_back(&hidden(lose, "Entry " + std::to_string(i)));
  }
  racers.CreateChild("MenuGo").AddComponent<ui::Button>().onClick = {{&panel, "MenuGo", Value()}};
  racers.CreateChild("WinGo").AddComponent<ui::Button>().onClick = {{&panel, "WinGo", Value()}};
}

class RaceWorld : public HeadlessWorld {
 protected:
  RaceWorld() : HeadlessWorld("race") {}

  /// Stores what the menu stores before it loads a race.
  void Career(int map, int stage, int level = 1, const std::string& name = "Duke") {
    store->Set(keys::currentmap, map);
    store->Set(keys::stage, stage);
    store->Set(keys::currentLevel, level);
    store->Set(keys::name, name);
  }

  /// Creates the engine and loads the race scene of `map` (any index runs the Istanbul
  /// scene beyond 0..5); returns once every component has started.
  Engine& Load(int map, Layout layout = {}, std::uint32_t seed = 5489u) {
    scenes = SceneRegistry();
    scenes.Add("MENU", [](Scene& s) { s.CreateObject("Menu"); });
    scenes.Add("Win", [](Scene& s) { s.CreateObject("Podium"); });
    for (const MapInfo& m : kMaps)
      scenes.Add(std::string(m.scene), [layout](Scene& s) { BuildRace(s, layout); });
    CreateEngine().random().Seed(seed);
    const MapInfo* info = FindMap(map);
    engine->LoadScene(info != nullptr ? info->scene : kMaps[0].scene);
    Frames(2);  // the load, then the starts
    return *engine;
  }

  /// Runs frames until `seconds` of game time have passed.
  void RunFor(float seconds) {
    const double until = engine->time().timeExact() + static_cast<double>(seconds);
    while (engine->time().timeExact() < until) engine->Frame(kFrame);
  }

  LevelController& Level() const {
    return *engine->FindWithTag("GameController")->GetComponent<LevelController>();
  }
  int GameOvers() const {
    return engine->FindWithTag("GameController")->GetComponent<GameOverProbe>()->gameOvers;
  }
  AudioSource& Sound() const {
    return *engine->FindWithTag("GameController")->GetComponent<AudioSource>();
  }
  /// Pool indices of the roster, in grid order.
  std::vector<int> Roster() const {
    std::vector<int> out;
    for (const auto& car : Level().AiCars) out.push_back(std::stoi(car->Name().substr(4)));
    return out;
  }

  /// The race flow's start: a racing copy of each roster entry on its own spawn point,
  /// one frame later the rivals' progress switched on, the player's car spawned and the
  /// standings switched on, then a frame for their starts.
  void RaceStart() {
    GameObject& rivals = *engine->FindWithTag("AICars");
    const LevelController& level = Level();
    for (std::size_t i = 0; i < level.AiCars.size(); ++i) {
      GameObject& copy = engine->Instantiate(*level.AiCars[i], &rivals);
      if (i < level.spawnPoints.size()) {
        copy.transform().SetPosition(level.spawnPoints[i]->transform().Position());
        copy.transform().SetRotation(level.spawnPoints[i]->transform().Rotation());
      }
    }
    Frames(1);
    for (const auto& child : rivals.Children()) child->GetComponent<NNCar>()->SetEnabled(true);
    engine->Instantiate(Object("Garage/Player Car")).SetTag("PlayerCar");
    engine->FindWithTag("leaderboard")->GetComponent<Leaderboard>()->SetEnabled(true);
    Frames(1);
  }
  NNCar& Player() const { return *engine->FindWithTag("PlayerCar")->GetComponent<NNCar>(); }
  NNCar& Rival(std::size_t i) const {
    return *engine->FindWithTag("AICars")->Children().at(i)->GetComponent<NNCar>();
  }
  /// The car drives into checkpoint `number`.
  void Touch(NNCar& car, int number) {
    engine->DeliverTrigger(car.gameObject(),
                           Object("Waypoints Container/Waypoint " + std::to_string(number)),
                           TriggerPhase::Enter);
  }
  std::string Standings() const {
    return Object("Leaderboard").GetComponent<ui::Text>()->text;  // also once hidden
  }
};

}  // namespace tdk::test
