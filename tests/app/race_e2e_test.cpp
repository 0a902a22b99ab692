// Whole races, headless, on the real map scenes: the cars drive round the track and the
// player's finishing position decides the result.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/json.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/kit/kit.h"
#include "state/keys.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

// Plays whole races in the real scenes and checks what they leave in the scene, the store and the
// logs. A test usually sets map and stage with Career, then either runs to a result panel with
// RunRace or loads the scene and steps it by hand. PickupDollars and RivalProgress read the
// objects of the scene still loaded, so they must be called before another scene replaces it.
// Rewards are checked as a fixed sum plus the pickups, because how many the car drives through is
// not fixed.
class Race : public GameWorld {
 protected:
  Race() : GameWorld("race", 7) {}
  // Loads the scene and runs until a result panel shows; the name of the panel, or "".
  std::string RunRace(const std::string& scene, float maxSeconds) {
    game_.engine.LoadScene(scene);
    // The limit is turned into a number of frames, so it measures game time and a slow machine
    // does not cut a race short.
    const int frames = static_cast<int>(maxSeconds / game_.FrameTime());
    for (int i = 0; i < frames; ++i) {
      game_.Step();
      // Looked at after each frame, so the race is left on the first frame a panel shows. A panel
      // missing from the scene is passed over.
      for (const char* panel : {"Canvas/Victory", "Canvas/Lose", "Canvas/GameOver"}) {
        GameObject* o = game_.engine.FindByPath(panel);
        if (o != nullptr && o->ActiveSelf()) return o->Name();
      }
    }
    // Empty means the time ran out with no result, which the callers report as a failure.
    return "";
  }
  // What the pickups the player drove through paid (100 each).
  int PickupDollars() {
    int collected = 0;
    // A collected pickup is switched off but stays in the scene, so the inactive ones are counted:
    // three of them make 300.
    for (const auto& pickup : game_.engine.FindByPath("Pickups")->Children()) {
      if (!pickup->ActiveSelf()) ++collected;
    }
    return 100 * collected;
  }
  // Checkpoints each rival has counted.
  std::vector<int> RivalProgress() {
    std::vector<int> out;
    GameObject* ai = game_.engine.FindWithTag("AICars");
    // Without the rivals' group the list is empty, which the caller's check on its size catches.
    if (ai == nullptr) return out;
    for (const auto& car : ai->Children()) {
      // The component and its field are reached by name, so renaming either one breaks this lookup
      // and not the build.
      Component* progress = car->GetComponentByName("NNCar");
      auto passed = progress != nullptr ? GetField(*progress, "checkpoints_passed") : std::nullopt;
      // Stays -1 when the component or field is not found, so the caller's minimum fails instead
      // of passing on a made-up zero.
      std::int64_t n = -1;
      if (passed) passed->ToInt(n);
      out.push_back(static_cast<int>(n));
    }
    return out;
  }
};

TEST_F(Race, NormalStartOnIstanbulStageOneIsWonByTheFasterPlayer) {
  Career(0, 1);
  const std::string result = RunRace("ISTANBUL", 240.f);
  ASSERT_EQ(result, "Victory") << "the autopilot outruns the slowest pool cars";
  EXPECT_GT(PickupDollars(), 0) << "the racing line runs through the pickups";
  // The win pays 1000 at stage 1, and the pickups come on top: with four collected the balance is
  // 1400.
  EXPECT_EQ(game_.store->Get(keys::dollar), 1000 + PickupDollars());
  EXPECT_FALSE(game_.engine.FindByPath("Plane")->ActiveSelf()) << "driven into, it vanished";
  GameObject* player = game_.engine.FindWithTag("PlayerCar");
  ASSERT_NE(player, nullptr);
  EXPECT_GT(player->FindChild("SpeedEffect")->GetComponent<ParticleSystem>()->playCount, 0)
      << "the player's car ran over the speed-up pads";
  EXPECT_FLOAT_EQ(game_.store->Get(keys::currentExp), 150.f);
  // This counter holds the map's wins, so one victory makes it 1.
  EXPECT_EQ(game_.store->Get(keys::_istanbul), 1);
  const std::vector<int> progress = RivalProgress();
  EXPECT_EQ(progress.size(), 6u);
  // More than three checkpoints shows a rival is really driving; a car stuck at the start would
  // stay below that.
  for (int p : progress) EXPECT_GT(p, 3) << "every rival drives the course";
  EXPECT_TRUE(game_.log.Contains("Victory") || !game_.analytics.Events().empty());
}

TEST_F(Race, WonRaceOpensTheRewardSceneWhichReportsTheLevelAndGoesOn) {
  Career(0, 1);
  ASSERT_EQ(RunRace("ISTANBUL", 240.f), "Victory");
  // Taken before the reward scene, so that the prize can be told from what the race itself paid.
  const int balance = game_.store->Get(keys::dollar);
  // Gives false for a missing object as well as a refused press, which lets the loop below try
  // again each frame.
  auto press = [&](const char* path) {
    GameObject* o = game_.engine.FindByPath(path);
    return o != nullptr && o->GetComponent<ui::Button>()->Press();
  };
  ASSERT_TRUE(press("Canvas/Victory/WinGo"));
  // The new scene does not take over at once, so a few frames pass before its name is checked.
  for (int i = 0; i < 3; ++i) game_.Step();
  ASSERT_EQ(game_.engine.ActiveScene()->Name(), "Win");
  // The race's experience fills the first bar: level 2 here, level 1 on the leaderboard.
  EXPECT_EQ(game_.store->Get(keys::currentLevel), 2);
  const auto board = game_.files.Read(LocalGamesService::kFile);
  ASSERT_TRUE(board);
  EXPECT_EQ(ParseJson(*board), Json::parse(R"({"CgkItorqueduke-level": 1})"));
  ASSERT_TRUE(press("Canvas/Reveal"));
  ASSERT_TRUE(press("Canvas/Collects/Collect"));
  // The prize varies, so only its shape is checked: a multiple of 500 from 500 to 8000.
  const int prize = game_.store->Get(keys::dollar) - balance;
  EXPECT_TRUE(prize >= 500 && prize <= 8000 && prize % 500 == 0) << prize;
  // Tries Continue before each of up to 90 frames and stops at the first press that is accepted,
  // so the wait is no longer than the button needs.
  for (int i = 0; i < 90 && !press("Canvas/Continue"); ++i) game_.Step();
  // One more frame lets the scene change asked for by Continue take effect.
  game_.Step();
  EXPECT_EQ(game_.engine.ActiveScene()->Name(), "NEWYORK");
  EXPECT_EQ(game_.store->Get(keys::fuel), 4);
  // Going on leads to stage 1 of map 1, which is NEWYORK.
  EXPECT_EQ(game_.store->Get(keys::stage), 1);
  EXPECT_EQ(game_.store->Get(keys::currentmap), 1);
}

TEST_F(Race, IntroAnimationStartOnNuukRunsToAResult) {
  Career(3, 19);
  const std::string result = RunRace("NUUK", 300.f);
  ASSERT_FALSE(result.empty()) << "the race ends";
  // The pickups are taken off first, leaving only what the result paid.
  const int dollars = game_.store->Get(keys::dollar) - PickupDollars();
  // Either outcome is accepted at this stage, but each must pay its own sum and only a win may
  // raise the map's counter.
  if (result == "Victory") {
    EXPECT_EQ(dollars, 19000);
    EXPECT_EQ(game_.store->Get(keys::_nuuk), 1);
  } else {
    EXPECT_EQ(result, "Lose");
    // At stage 19 a lost race pays 4750, 3800 or a flat 200.
    EXPECT_TRUE(dollars == 19 * 250 || dollars == 19 * 200 || dollars == 200) << dollars;
    EXPECT_EQ(game_.store->Get(keys::_nuuk), 0);
  }
}

TEST_F(Race, AlbertaCircuitCountsLapsToTheFinish) {
  Career(2, 3);
  const std::string result = RunRace("ALBERTA", 240.f);
  // The test needs some result within 240 seconds of game time; the payment is checked only when
  // the race is won.
  ASSERT_FALSE(result.empty());
  if (result == "Victory") {
    EXPECT_EQ(game_.store->Get(keys::dollar), 1500 + PickupDollars());
  }
}

TEST_F(Race, EveryBuildSceneAssemblesWithoutErrors) {
  for (const auto& entry : game_.engine.Scenes().Entries()) {
    // The log is shared by all the scenes, so its length is noted before each load and only the
    // lines added since are judged. Errors raised by the load itself count too.
    const std::size_t before = game_.log.Count();
    ASSERT_TRUE(game_.engine.LoadScene(entry.name));
    for (int i = 0; i < 3; ++i) game_.Step();
    // Confirms the switch took place; otherwise the previous scene would be examined under this
    // one's name.
    ASSERT_EQ(game_.engine.ActiveScene()->Name(), entry.name);
    for (const LogLine& line : game_.log.Since(before)) {
      EXPECT_NE(line.level, LogLevel::Error) << entry.name << ": " << line.text;
    }
  }
}

TEST_F(Race, EveryMapCarriesItsPropsAndEveryRacingCarItsPadPushAndPlate) {
  // The order must follow the map numbers, since the index serves both Career and the scene name.
  const char* scenes[] = {"ISTANBUL", "NEWYORK", "ALBERTA", "NUUK", "SAHARA", "SALVADOR"};
  for (int map = 0; map < 6; ++map) {
    SCOPED_TRACE(scenes[map]);
    Career(map, 2);
    game_.engine.LoadScene(scenes[map]);
    game_.Step();  // the load takes effect at the end of the frame
    // The player's car is not in the scene from the start, so frames run until it is spawned, 600
    // at most.
    for (int i = 0; i < 600 && game_.engine.FindWithTag("PlayerCar") == nullptr; ++i) game_.Step();
    game_.Step();  // the new car's components start
    GameObject* player = game_.engine.FindWithTag("PlayerCar");
    GameObject* rivals = game_.engine.FindWithTag("AICars");
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(rivals->Children().empty());
    EXPECT_GE(game_.engine.FindGameObjectsWithTag("speedup").size(), 2u);
    GameObject* flyer = game_.engine.FindWithTag("finishObjCar");
    ASSERT_NE(flyer, nullptr);
    EXPECT_NE(flyer->GetComponentByName("firewing"), nullptr);
    // A car without a plate gives an empty text, so the comparison fails with a readable message
    // instead of a crash.
    auto plate = [](const GameObject& car) {
      const GameObject* o = car.FindChild("Plate");
      return o != nullptr ? o->GetComponent<ui::Text>()->text : std::string();
    };
    for (const auto& car : rivals->Children()) {
      EXPECT_NE(car->GetComponentByName("SpeedUpController"), nullptr) << car->Name();
      EXPECT_EQ(plate(*car), "TARVIX");
    }
    Component* push = player->GetComponentByName("SpeedUpController");
    ASSERT_NE(push, nullptr);
    EXPECT_FALSE(GetField(*push, "speedefc")->IsNull()) << "the player's car has its effect";
    EXPECT_EQ(plate(*player), "TARVIX");
    for (const auto& dollar : game_.engine.FindByPath("Pickups")->Children())
      EXPECT_NE(dollar->GetComponentByName("fxo_dollar_controller"), nullptr);
    int crowds = 0;
    for (const auto& prop : game_.engine.FindByPath("Props")->Children()) {
      // Props of other kinds share this parent, so only those with the component are counted, and
      // each must hold ten children.
      if (prop->GetComponentByName("StreetCarsUpgrade") == nullptr) continue;
      ++crowds;
      EXPECT_EQ(prop->Children().size(), 10u);
    }
    EXPECT_GE(crowds, 2);
  }
}

TEST_F(Race, TheDashboardFollowsThePlayersCarAndOpensTheCustomisationMenu) {
  for (const kit::SpeedUnit unit : {kit::SpeedUnit::Kmh, kit::SpeedUnit::Mph}) {
    const bool mph = unit == kit::SpeedUnit::Mph;
    SCOPED_TRACE(mph ? "mph" : "km/h");
    // Set before the scene loads, so the dashboard has the unit from its first frame.
    game_.kitSettings.units = unit;
    Career(0, 1);
    game_.engine.LoadScene("ISTANBUL");
    game_.Step();  // the load takes effect at the end of a frame
    for (int i = 0; i < 30 * 15 && game_.engine.FindWithTag("PlayerCar") == nullptr; ++i)
      game_.Step();
    GameObject* car = game_.engine.FindWithTag("PlayerCar");
    ASSERT_NE(car, nullptr) << "the race start spawns the player's car";
    for (int i = 0; i < 30 * 3; ++i) game_.Step();  // under way on the autopilot

    // As the dashboard read them late in the last frame.
    const kit::DashboardValues& d = car->GetComponent<kit::Vehicle>()->dashboard;
    // The car must be moving well, or a readout stuck at zero could pass the comparison below.
    ASSERT_GT(d.speedKmh, 20.f);
    auto text = [&](const char* path) {
      return game_.engine.FindByPath(path)->GetComponent<ui::Text>()->text;
    };
    const std::string speed = text("VHK_Canvas/Gauges/KMH");
    // The text is a number, a line break and the unit; the conversion stops at the break. At 100
    // km/h the mph readout should be near 62, and the margin of 1 covers rounding.
    EXPECT_NEAR(std::stof(speed), mph ? d.speedKmh * 0.62f : d.speedKmh, 1.f);
    EXPECT_EQ(speed.substr(speed.find('\n')), mph ? "\nMPH" : "\nKMH");
    // Gears count from 0 inside and from 1 on the dial, so gear 0 shows as 1; N shows in neutral
    // and during a change.
    EXPECT_EQ(text("VHK_Canvas/Gauges/Gear"),
              d.changingGear || d.neutral ? "N" : std::to_string(static_cast<int>(d.gear) + 1));
    EXPECT_FALSE(game_.engine.FindByPath("VHK_Canvas/Wow")->ActiveSelf()) << "well under 240";

    // Makes the button the selected one before pressing it, then steps a frame so that the checks
    // see the result.
    auto press = [&](const char* path) {
      auto* button = game_.engine.FindByPath(path)->GetComponent<ui::Button>();
      game_.engine.ui().SetSelected(&button->gameObject());
      EXPECT_TRUE(button->Press()) << path;
      game_.Step();
    };
    // Looks at the parents too, so a widget inside a hidden panel counts as hidden.
    auto shown = [&](const char* path) {
      return game_.engine.FindByPath(path)->ActiveInHierarchy();
    };
    press("VHK_Canvas/TopButtons/Customize");
    EXPECT_TRUE(shown("VHK_Canvas/CustomizationMenu"));
    EXPECT_FALSE(shown("VHK_Canvas/Gauges"));
    EXPECT_FALSE(shown("VHK_Canvas/TopButtons"));
    EXPECT_FALSE(shown("VHK_Canvas/Controls")) << "no driving while customising";
    press("VHK_Canvas/CustomizationMenu/Close");
    EXPECT_FALSE(shown("VHK_Canvas/CustomizationMenu"));
    // Closing must bring back what opening hid, or the player would be left without gauges and
    // controls.
    EXPECT_TRUE(shown("VHK_Canvas/Gauges"));
    EXPECT_TRUE(shown("VHK_Canvas/Controls"));
  }
}

TEST_F(Race, PauseShowsItsMenuAndContinueHidesIt) {
  Career(0, 2);
  game_.engine.LoadScene("ISTANBUL");
  for (int i = 0; i < 3; ++i) game_.Step();
  auto press = [&](const char* path) {
    GameObject* o = game_.engine.FindByPath(path);
    return o != nullptr && o->GetComponent<ui::Button>()->Press();
  };
  ASSERT_TRUE(press("Canvas/Pause"));
  // Checked with no frame in between, so the press itself must stop the clock and open the menu.
  EXPECT_EQ(game_.engine.time().timeScale(), 0.f);
  EXPECT_TRUE(game_.engine.FindByPath("Canvas/PauseMenu")->ActiveSelf());
  ASSERT_TRUE(press("Canvas/PauseMenu/Continue"));
  // The scale must return to exactly 1, or the race would go on at the wrong speed.
  EXPECT_EQ(game_.engine.time().timeScale(), 1.f);
  EXPECT_FALSE(game_.engine.FindByPath("Canvas/PauseMenu")->ActiveSelf());
}

}  // namespace
}  // namespace tdk::test
