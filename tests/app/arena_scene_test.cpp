// The arena as the build assembles it: the selected car on the start marker after the
// countdown, driving, and the way back through the pause menu.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ui.h"
#include "platform/kit/kit.h"
#include "state/keys.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class ArenaScene : public GameWorld {
 protected:
  ArenaScene() : GameWorld("arena-scene", 5) {}
  GameObject* Player() { return game_.engine.FindWithTag("PlayerCar"); }
  /// Loads the arena and runs until the player's car is in.
  GameObject& Enter() {
    EXPECT_TRUE(game_.engine.LoadScene("ARENA"));
    for (int i = 0; i < 400 && Player() == nullptr; ++i) game_.Step();
    EXPECT_NE(Player(), nullptr);
    return *Player();
  }
  float TimeScale() { return game_.engine.time().timeScale(); }
};

TEST_F(ArenaScene, TheSelectedCarStartsOnTheMarkerAndDrives) {
  game_.store->Set(keys::selectCar, 40);
  GameObject& car = Enter();
  EXPECT_EQ(car.Name(), "Car 40(Clone)");
  EXPECT_EQ(car.transform().Position(), Object("PlayerTransform").transform().Position());
  EXPECT_FALSE(Object("Canvas/Countdown").ActiveSelf());
  EXPECT_TRUE(Object("VHK_Canvas").ActiveSelf());
  EXPECT_TRUE(Object("VHKCam").GetComponent<kit::ChaseCamera>()->Enabled());
  EXPECT_FALSE(car.FindChild("Blip")->ActiveSelf());

  // The player takes the wheel: headless runs start the car on the autopilot, which has no
  // route to follow here.
  car.GetComponent<kit::PlayerDriver>()->autopilot = false;
  game_.engine.input().SetKey("W", true);
  const Vec3 from = car.transform().Position();
  Frames(90);
  EXPECT_GT((car.transform().Position() - from).Length(), 1.f) << "the car drives on the ground";
  EXPECT_EQ(game_.engine.ActiveScene()->Name(), "ARENA");
}

TEST_F(ArenaScene, ThePauseMenuResumesOrLeavesForTheMenuRunning) {
  game_.store->Set(keys::fuel, 4);
  Enter();
  ASSERT_TRUE(Press("Canvas/Pause"));
  EXPECT_TRUE(Object("Canvas/PauseMenu").ActiveSelf());
  EXPECT_EQ(TimeScale(), 0.f);
  ASSERT_TRUE(Press("Canvas/PauseMenu/Continue"));
  EXPECT_FALSE(Object("Canvas/PauseMenu").ActiveSelf());
  EXPECT_EQ(TimeScale(), 1.f);

  ASSERT_TRUE(Press("Canvas/Pause"));
  Frames(5);
  ASSERT_TRUE(Press("Canvas/PauseMenu/Menu"));
  Frames(3);
  EXPECT_EQ(game_.engine.ActiveScene()->Name(), "MENU");
  EXPECT_EQ(TimeScale(), 1.f);
  EXPECT_EQ(game_.store->Get(keys::fuel), 4) << "the arena costs no fuel";
}

}  // namespace
}  // namespace tdk::test
