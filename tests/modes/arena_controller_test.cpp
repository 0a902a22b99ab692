/*
 * Drives the arena mode through a headless scene and checks it from load to exit. Each test starts
 * the scene, steps frames at 30 a second and reads the result back from scene objects, the
 * vibration record and the key store. RunToSpawn turns the countdown into a frame count, which the
 * timing checks compare with 4.2 s. Keys and the scene setup have to be in place before Start,
 * because building and starting the scene reads them. Later tests interrupt that same sequence by
 * pausing, leaving or removing parts.
 */
#include <gtest/gtest.h>

#include "arena_world.h"

namespace tdk::test::arena {
namespace {

class Arena : public ArenaWorld {};

// Both helpers dereference the component unchecked, so the rig must be one that ArenaWorld built
// with both cameras on it.
bool MoverOn(GameObject& rig) { return rig.GetComponent<firstCamAnim>()->Enabled(); }
bool ChaseOn(GameObject& rig) { return rig.GetComponent<kit::ChaseCamera>()->Enabled(); }

TEST_F(Arena, IntroAndCountdownThenTheCarOnTheStartMarker) {
  Start("ARENA", 2);  // the load, then the components' start
  GameObject& rig = Object("VHKCam");
  EXPECT_EQ(Controller().pt, kMarker);
  EXPECT_FALSE(Shown("Countdown")) << "the intro waits for a later frame";

  Frames(1);
  EXPECT_TRUE(Shown("Countdown"));
  EXPECT_TRUE(MoverOn(rig));
  EXPECT_FALSE(ChaseOn(rig));
  EXPECT_FALSE(Shown("VHK_Canvas"));
  const float sunkFrom = rig.transform().Position().y;

  // 4.2 s of countdown at 30 frames a second, give or take the frame it ends on.
  const int frames = RunToSpawn();
  EXPECT_GE(frames, 125);
  EXPECT_LE(frames, 128);
  EXPECT_LT(rig.transform().Position().y, sunkFrom) << "the camera sank during the countdown";
  EXPECT_FALSE(Shown("Countdown"));
  EXPECT_FALSE(MoverOn(rig));
  EXPECT_TRUE(ChaseOn(rig));
  EXPECT_TRUE(Shown("VHK_Canvas"));
  EXPECT_EQ(Vibrations(), std::vector<int>{550});

  GameObject& car = *Player();
  EXPECT_EQ(car.transform().Position(), kMarker);
  // The templates carry an AiDriver and no PlayerDriver, so the next checks prove the copy's
  // driver was swapped. They run a frame after the spawn, not within it.
  Frames(1);
  EXPECT_EQ(car.GetComponent<kit::AiDriver>(), nullptr);
  EXPECT_NE(car.GetComponent<kit::PlayerDriver>(), nullptr);
  EXPECT_FALSE(car.FindChild("Blip A")->ActiveSelf());
  EXPECT_FALSE(car.FindChild("Blip B")->ActiveSelf());
  EXPECT_TRUE(car.FindChild("Plate")->ActiveSelf());

  // Driving from here on: nothing else happens, however long the player stays.
  Frames(600);
  // Counting cars and vibrations over 20 s catches a start sequence that runs twice, which a null
  // check would miss.
  EXPECT_EQ(engine->FindGameObjectsWithTag("PlayerCar").size(), 1u);
  EXPECT_EQ(Vibrations().size(), 1u);
  EXPECT_EQ(SceneName(), "ARENA");
}

struct CarCase {
  const char* name;
  std::optional<int> stored;  // nothing stored when empty
  int spawned;                // template the car is copied from
};

class SelectedCar : public ArenaWorld, public ::testing::WithParamInterface<CarCase> {};

TEST_P(SelectedCar, SpawnsTheStoredCarOrTheFirstWhenTheListHasNone) {
  const CarCase& c = GetParam();
  // With nothing stored the key stays absent, which is a different case from a stored 0.
  if (c.stored) store->Set(keys::selectCar, *c.stored);
  Start("ARENA");
  RunToSpawn();
  ASSERT_NE(Player(), nullptr);
  // With three templates, a stored 3 leaves selectCar at 3 while the car and the spawner's
  // selectedVehicle both fall back to 0.
  EXPECT_EQ(Controller().selectCar, c.stored.value_or(0)) << "the copy keeps what was stored";
  EXPECT_EQ(Player()->Name(), "Car " + std::to_string(c.spawned) + "(Clone)");
  EXPECT_EQ(Object("VHK_Canvas").GetComponent<kit::CarSpawner>()->selectedVehicle, c.spawned);
}

INSTANTIATE_TEST_SUITE_P(Arena, SelectedCar,
                         ::testing::Values(CarCase{"NothingStored", std::nullopt, 0},
                                           CarCase{"Second", 1, 1}, CarCase{"Last", 2, 2},
                                           CarCase{"PastTheList", 3, 0},
                                           CarCase{"Negative", -1, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Arena, PauseDuringTheCountdownHoldsTheSpawnUntilResumed) {
  Start("ARENA");
  Frames(31);  // a second into the countdown
  ASSERT_TRUE(Shown("Countdown"));
  Controller().Pause();
  EXPECT_EQ(engine->time().timeScale(), 0.f);
  // Ten seconds of frames, over twice the whole countdown, so a wait that ignored the time scale
  // would have spawned the car.
  Frames(300);
  EXPECT_EQ(Player(), nullptr);
  EXPECT_TRUE(Shown("Countdown"));

  Controller().Continue();
  EXPECT_EQ(engine->time().timeScale(), 1.f);
  const int frames = RunToSpawn();
  // 3.2 s is 96 frames; the bounds allow two either way.
  EXPECT_GE(frames, 94);  // the 3.2 s that were left
  EXPECT_LE(frames, 98);
  EXPECT_NE(Player(), nullptr);
}

TEST_F(Arena, PauseBeforeTheFirstResumedFrameHoldsTheWholeIntro) {
  Start("ARENA");
  Controller().Pause();
  Frames(300);
  EXPECT_EQ(Player(), nullptr);
  EXPECT_TRUE(Shown("Countdown")) << "the intro begins; only its wait is held";
}

TEST_F(Arena, MenuFromThePauseLoadsTheMenuRunning) {
  Start("ARENA");
  RunToSpawn();
  Controller().Pause();
  Frames(2);
  Controller().Menu();
  // A pause pressed in the frame the load is pending must not freeze the menu.
  Controller().Pause();
  Frames(1);
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_EQ(engine->time().timeScale(), 1.f);
}

TEST_F(Arena, EnteringAndLeavingSpendsNoFuelAndWritesNoKey) {
  store->Set(keys::fuel, 3);
  store->Set(keys::selectCar, 2);
  store->Set(keys::dollar, 700);
  // Taken after the three writes, so any key added or changed by the arena itself shows up as a
  // difference.
  const auto before = store->All();
  Start("ARENA");
  RunToSpawn();
  Frames(300);
  Controller().Menu();
  Frames(2);
  ASSERT_EQ(SceneName(), "MENU");
  const auto after = store->All();
  // Fatal on purpose: the loop indexes both lists by the size of the first.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_EQ(after[i].value, before[i].value) << before[i].name;
  }
}

TEST_F(Arena, LeavingDuringTheIntroEndsIt) {
  Start("ARENA");
  Frames(10);
  Controller().Menu();
  // Runs well past frame 126, where the car and the vibration would have come.
  Frames(300);
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_EQ(Player(), nullptr);
  EXPECT_TRUE(Vibrations().empty());
}

TEST_F(Arena, LeavingOnTheCountdownsLastFrameSpawnsNothing) {
  // How many frames the start takes, then a fresh run that leaves one frame before.
  Start("ARENA");
  const int frames = RunToSpawn();
  // The first run ended in a vibration, so the empty record expected below also relies on this
  // second Start beginning with a new one.
  Start("ARENA");
  Frames(frames - 1);
  // Guards the measurement: had the car already spawned, leaving now would prove nothing.
  ASSERT_EQ(Player(), nullptr);
  Controller().Menu();
  Frames(1);  // the countdown would end in this frame, before its load takes effect
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_TRUE(Vibrations().empty());
  EXPECT_EQ(Player(), nullptr);
}

struct MissingCase {
  const char* name;
  ArenaSetup setup;
  bool carExpected;
};

class MissingPart : public ArenaWorld, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPart, TheStartRunsToItsEndAndTheArenaStaysUsable) {
  // Must precede Start, since the scene builder reads setup when the scene loads.
  setup = GetParam().setup;
  Start("ARENA");
  Frames(200);
  EXPECT_EQ(Player() != nullptr, GetParam().carExpected);
  // The vibration is expected even in the cases where no car can spawn.
  EXPECT_EQ(Vibrations(), std::vector<int>{550});
  Controller().Pause();
  Controller().Continue();
  Controller().Menu();
  Frames(1);
  EXPECT_EQ(SceneName(), "MENU");
}

// Clears one flag of an otherwise complete setup. It takes only bool members, so the case without
// templates sets the cars count directly.
ArenaSetup Without(bool ArenaSetup::*part) {
  ArenaSetup s;
  s.*part = false;
  return s;
}

// The spawner and its templates live on the canvas, so leaving out the canvas also means no car.
// Without the marker a car is still expected, although the spawn point is then null.
INSTANTIATE_TEST_SUITE_P(
    Arena, MissingPart,
    ::testing::Values(MissingCase{"NoCamera", Without(&ArenaSetup::rig), true},
                      MissingCase{"NoCanvas", Without(&ArenaSetup::canvas), false},
                      MissingCase{"NoStartMarker", Without(&ArenaSetup::marker), true},
                      MissingCase{"NoCountdown", Without(&ArenaSetup::countdown), true},
                      MissingCase{"NoCarTemplates", ArenaSetup{.cars = 0}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Arena, CameraGoneDuringTheCountdown) {
  Start("ARENA");
  Frames(10);
  engine->Destroy(Object("VHKCam"));
  // 400 is RunToSpawn's default limit, so getting it back would mean the car never came.
  EXPECT_NE(RunToSpawn(), 400);
  EXPECT_NE(Player(), nullptr);
}

}  // namespace
}  // namespace tdk::test::arena
