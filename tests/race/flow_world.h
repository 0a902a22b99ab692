#pragma once
// A headless race scene as docs/race-scene.md lays it out, for the race flow and the player
// car: run frame by frame over a player store in a temporary folder, with the local
// analytics and advert providers and the kit's handling service. By default stand-ins take
// the place of the stage set-up and the finish list, so a test sets the roster and the
// player's place itself; `RaceSetup::real` builds the scene with the real ones instead.

#include <string>
#include <vector>

#include "../support/headless_world.h"
#include "economy/AdsInterstitial.h"
#include "menu/OutOfFuel.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/post_process_volume.h"
#include "platform/kit/kit.h"
#include "platform/sdk/adverts.h"
#include "race/CamFollow.h"
#include "race/Checkpoints.h"
#include "race/FinishList.h"
#include "race/GameController.h"
#include "race/Leaderboard.h"
#include "race/LevelController.h"
#include "race/NNCar.h"
#include "race/NameCanvas.h"
#include "race/StageSetup.h"
#include "race/carController.h"
#include "race/firstCamAnim.h"
#include "race/gasClick.h"
#include "race/leaderboardFinishUI.h"

namespace tdk::test::flow {

// The stage set-up as the race flow and the player car meet it.
class StandInLevelController : public Behaviour<StandInLevelController>, public StageSetup {
 public:
  static constexpr std::string_view kTypeName = "LevelController";
  static void Bind(Binder<StandInLevelController>& b) {
    b.Field("AiCars", &StandInLevelController::AiCars)
        .Field("spawnPoints", &StandInLevelController::spawnPoints);
  }
  std::vector<Ref<GameObject>> AiCars;
  std::vector<Ref<GameObject>> spawnPoints;
  int closed = 0;
  std::vector<int> laps;
  const std::vector<Ref<GameObject>>& Roster() const override { return AiCars; }
  const std::vector<Ref<GameObject>>& Grid() const override { return spawnPoints; }
  void CloseUI() override { ++closed; }
  void LapUpgrade(int i) override { laps.push_back(i); }
};

class StandInFinishUI : public Behaviour<StandInFinishUI>, public FinishList {
 public:
  static constexpr std::string_view kTypeName = "leaderboardFinishUI";
  static void Bind(Binder<StandInFinishUI>& b) { (void)b; }
  int generated = 0;
  void GenerateLB() override { ++generated; }
};

/// What the scene builder puts into the next race scene it assembles.
struct RaceSetup {
  bool intro = false;                ///< intro-animation start instead of the racers panel
  std::vector<int> roster{2, 0, 1};  ///< pool indices of the rivals, in roster order
  int pool = 4;                      ///< car templates in the pool
  int spawnPoints = 6;               ///< grid size
  bool ambientAuthored = true;       ///< effects as the scene author left them
  bool blurAuthored = false;
  bool vignetteAuthored = true;
  /// The real stage set-up, progress, standings and finish list, with a track of checkpoints;
  /// the roster then comes from the stored map and stage.
  bool real = false;
};

class FlowWorld : public HeadlessWorld {
 protected:
  FlowWorld()
      : HeadlessWorld("flow"),
        adverts([this] { return engine ? engine->time().unscaledTimeExact() : 0.0; }, log) {
    settings.Set("interstitialAdUnitId", "test-interstitial");
    for (const char* map : {"ISTANBUL", "NEWYORK", "ALBERTA", "SAHARA", "ARENA"})
      scenes.Add(map, [this](Scene& s) { BuildRace(s); });
    scenes.Add("MENU", [](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<ui::Canvas>();
      canvas.CreateChild("OutOfFuel").AddComponent<OutOfFuel>();
    });
  }
  // The advert provider and the handling go before the base's engine, whose components use
  // them.
  ~FlowWorld() override { engine.reset(); }

  /// Creates the engine, loads `scene` and runs the frame that loads it.
  Engine& Start(const std::string& scene) {
    CreateEngine().SetService<Adverts>(&adverts);
    engine->AddFramePump([this] { adverts.Pump(); });
    engine->SetService<kit::Handling>(&handling);
    engine->LoadScene(scene);
    Frames(1);
    return *engine;
  }
  /// Runs the start sequence to the frame after the player's car has started.
  carController& RunToRaceStart() {
    EXPECT_TRUE(RunUntil([&] { return engine->FindWithTag("PlayerCar") != nullptr; }));
    Frames(1);
    return *engine->FindWithTag("PlayerCar")->GetComponent<carController>();
  }

  GameController& Flow() const { return *Object("GameController").GetComponent<GameController>(); }
  StandInLevelController& StageSetup() const {
    return *Object("GameController").GetComponent<StandInLevelController>();
  }
  /// Delivers the player car's entry into the volume at `path`.
  void Enter(std::string_view path) {
    engine->DeliverTrigger(*engine->FindWithTag("PlayerCar"), Object(path), TriggerPhase::Enter);
  }
  void SetPlace(std::string place) {
    Object("PositionLabel").GetComponent<ui::Text>()->text = std::move(place);
  }
  /// Names of the analytics events sent so far, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : analytics.Events()) out.push_back(e.name);
    return out;
  }

  LocalAdverts adverts;
  kit::Handling handling{kit::HandlingPreset::Arcade};
  RaceSetup setup;

 private:
  static GameObject& Panel(GameObject& parent, std::string name, bool shown) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.SetLayer(GameObject::kUiLayer);
    o.SetActive(shown);
    return o;
  }
  static ui::Text& Label(GameObject& parent, std::string name, std::string text) {
    auto& t = parent.CreateChild(std::move(name)).AddComponent<ui::Text>();
    t.text = std::move(text);
    return t;
  }

  void BuildRace(Scene& s) {
    GameObject& root = s.CreateObject("GameController");
    root.SetTag("GameController");
    auto& flow = root.AddComponent<GameController>();
    StandInLevelController* standIn = nullptr;
    LevelController* real = nullptr;
    if (setup.real) {
      real = &root.AddComponent<LevelController>();
    } else {
      standIn = &root.AddComponent<StandInLevelController>();
    }
    root.AddComponent<AdsInterstitial>();
    flow.normscene = !setup.intro;
    flow.animscene = setup.intro;

    GameObject& pool = s.CreateObject("Cars");
    for (int i = 0; i < setup.pool; ++i) {
      GameObject& car = pool.CreateChild("Car " + std::to_string(i));
      car.transform().localPosition = {100.f + static_cast<float>(i), 0.f, 0.f};
      car.AddComponent<kit::AiDriver>();
      car.AddComponent<NNCar>().SetEnabled(false);
      if (setup.real) real->Cars.emplace_back(&car);
      GameObject& board = car.CreateChild("Name");
      auto& name = board.AddComponent<NameCanvas>();
      name.cnv = &Panel(board, "Board", false);
      name.fns = &Panel(board, "Flag", true);
      car.SetActive(false);
    }
    GameObject& grid = s.CreateObject("SpawnPoints");
    for (int i = 0; i < setup.spawnPoints; ++i) {
      GameObject& spawn = grid.CreateChild("Spawn " + std::to_string(i));
      const float f = static_cast<float>(i);
      spawn.transform().localPosition = {f * 3.f, 0.f, -f};
      spawn.transform().localRotation = Quat::Euler({0.f, 10.f * f, 0.f});
      if (setup.real) {
        real->spawnPoints.emplace_back(&spawn);
      } else {
        standIn->spawnPoints.emplace_back(&spawn);
      }
    }
    if (standIn != nullptr) {
      for (int index : setup.roster)
        standIn->AiCars.emplace_back(pool.Children()[static_cast<std::size_t>(index)].get());
    }
    s.CreateObject("AICars").SetTag("AICars");

    GameObject& controls = s.CreateObject("VHK_Canvas");
    controls.SetLayer(GameObject::kUiLayer);
    controls.AddComponent<ui::Canvas>();
    flow.VHK_Canvas = &controls;
    auto& spawner = controls.AddComponent<kit::CarSpawner>();
    controls.AddComponent<kit::ControlPanel>();
    controls.AddComponent<kit::ReplayRecorder>();
    GameObject& garage = controls.CreateChild("Garage");
    for (int i = 0; i < 3; ++i) {
      GameObject& car = garage.CreateChild("Car " + std::to_string(i));
      car.AddComponent<carController>();
      car.AddComponent<kit::AiDriver>();
      car.AddComponent<AudioSource>();
      if (setup.real) car.AddComponent<NNCar>();
      car.CreateChild("Blip").SetTag("BlipperCar");
      car.CreateChild("Body");
      car.SetActive(false);
      spawner.vehicles.emplace_back(&car);
    }
    GameObject& start = s.CreateObject("PlayerStart");
    start.transform().localPosition = {0.f, 0.f, 5.f};
    spawner.spawnPoint = &start;
    GameObject& gas = controls.CreateChild("Gas");
    gas.SetTag("gasClick");
    gas.AddComponent<kit::TouchButton>();
    gas.AddComponent<gasClick>();
    GameObject& handbrake = controls.CreateChild("Handbrake");
    handbrake.SetTag("handbrake");
    handbrake.AddComponent<kit::TouchButton>();

    GameObject& rig = s.CreateObject("VHKCam");
    rig.SetTag("VHKCam");
    rig.AddComponent<kit::ChaseCamera>().SetEnabled(false);
    rig.AddComponent<kit::RigAnimation>().SetEnabled(false);
    rig.AddComponent<firstCamAnim>().SetEnabled(false);

    GameObject& label = s.CreateObject("PositionLabel");
    label.SetTag("PlayerCarPosition");
    label.AddComponent<ui::Text>();
    label.AddComponent<CamFollow>().posChild = &Label(label, "Suffix", "");
    flow.postext = &label;

    GameObject& standings = s.CreateObject("Leaderboard");
    standings.SetTag("leaderboard");
    standings.AddComponent<ui::Text>().SetEnabled(false);
    GameObject& finish = s.CreateObject("LbFin");
    finish.SetTag("LbFin");
    standings.AddComponent<Leaderboard>().SetEnabled(false);
    if (setup.real) {
      finish.AddComponent<ui::Text>();
      finish.AddComponent<leaderboardFinishUI>().lb = &standings;
      GameObject& track = s.CreateObject("Waypoints Container");
      track.AddComponent<Checkpoints>();
      for (int i = 0; i < 3; ++i)
        track.CreateChild("Waypoint " + std::to_string(i)).SetTag("Checkpoint");
    } else {
      finish.AddComponent<StandInFinishUI>();
    }

    GameObject& canvas = s.CreateObject("Canvas");
    canvas.SetLayer(GameObject::kUiLayer);
    canvas.AddComponent<ui::Canvas>();
    flow.racerspanel = &Panel(canvas, "RacersPanel", false);
    flow.CountdownPanel = &Panel(canvas, "Countdown", false);
    GameObject& victory = Panel(canvas, "Victory", false);
    flow.Victory_ = &victory;
    flow.winDollarText = &Label(victory, "Dollar", "$0");
    GameObject& lose = Panel(canvas, "Lose", false);
    flow.Lose_ = &lose;
    flow.loseDollarText = &Label(lose, "Dollar", "$ authored");
    flow.GameOver_ = &Panel(canvas, "GameOver", false);
    GameObject& fuelPanel = Panel(canvas, "OutOfFuel", false);
    fuelPanel.AddComponent<OutOfFuel>();
    flow.fuelPanel = &fuelPanel;
    flow.timerText = &Label(canvas, "Timer", "");
    if (real != nullptr) {
      GameObject& laps = Panel(canvas, "LapCounter", false);
      real->lapObj = &laps;
      real->lapText = &Label(laps, "Text", "");
      GameObject& limit = Panel(canvas, "TimeLimit", false);
      real->rtimeObj = &limit;
      real->rtimeText = &Label(limit, "Text", "");
    }

    flow.finobj = &s.CreateObject("FinObj");
    auto& volume = s.CreateObject("PostProcess").AddComponent<PostProcessVolume>();
    volume.ambientOcclusion.active = setup.ambientAuthored;
    volume.motionBlur.active = setup.blurAuthored;
    volume.vignette.active = setup.vignetteAuthored;
    flow._postProcessVolume = &volume;
    GameObject& intro = s.CreateObject("Intro");
    for (int i = 0; i < 3; ++i)
      flow.animObj.emplace_back(&intro.CreateChild("Shot " + std::to_string(i)));

    s.CreateObject("Finish").SetTag("Finish");
    s.CreateObject("LapLine").SetTag("lapFinish");
    s.CreateObject("Plane").SetTag("PlaneDestroy");
    for (int i = 0; i < 2; ++i) s.CreateObject("Pickup " + std::to_string(i)).SetTag("fxo_dollar");
  }
};

}  // namespace tdk::test::flow
