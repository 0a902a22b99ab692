// The player's controls in a real race scene: nothing else on the screen takes their
// touches, the chosen scheme steers the car, and the back key pauses the race and resumes it.

#include <gtest/gtest.h>

#include <string>

#include "platform/kit/kit.h"
#include "state/keys.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class RaceControls : public GameWorld {
 protected:
  RaceControls() : GameWorld("race-controls", 3) { game_.drive.autopilot = false; }

  // Istanbul, stage 1, in `scheme`, until the player's car is spawned.
  GameObject* Race(int scheme) {
    PlayerStore& s = *game_.store;
    s.Set(keys::currentmap, 0);
    s.Set(keys::stage, 1);
    s.Set(keys::currentLevel, 1);
    s.Set(keys::fuel, 5);
    s.SetInt(kit::ControlPanel::kSchemeKey, scheme);
    game_.engine.LoadScene("ISTANBUL");
    game_.Step();
    for (int i = 0; i < 30 * 15 && game_.engine.FindWithTag("PlayerCar") == nullptr; ++i)
      game_.Step();
    Frames(30 * 5);  // past the countdown
    return game_.engine.FindWithTag("PlayerCar");
  }

  // The screen point of a widget's centre plus `offset` (the headless screen is the canvas).
  Vec2 At(const std::string& path, Vec2 offset) {
    const Vec2 c = Object(path).GetComponent<ui::RectTransform>()->CanvasCenter();
    return {c.x + offset.x + 360.f, c.y + offset.y + 640.f};
  }
};

TEST_F(RaceControls, TheChosenSchemeSteersThePlayersCar) {
  struct Case {
    const char* name;
    int scheme;
    const char* widget;
    Vec2 from, to;  // the finger's way, from the widget's centre
    float steer;
  };
  const Case cases[] = {
      {"buttons", 0, "VHK_Canvas/Controls/TouchSteering/Left", {0, 0}, {0, 0}, -1.f},
      {"wheel", 2, "VHK_Canvas/Controls/WheelSteering/Wheel", {0, 120}, {120, 0}, 0.5f},
      {"stick", 3, "VHK_Canvas/Controls/JoystickSteering/Stick", {0, 0}, {-100, 0}, -1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* car = Race(c.scheme);
    ASSERT_NE(car, nullptr);
    ASSERT_FALSE(car->GetComponent<kit::PlayerDriver>()->autopilot);
    Input& in = game_.engine.input();
    in.QueueTouch(3, At(c.widget, c.from), TouchPhase::Began);
    Frames(1);
    in.QueueTouch(3, At(c.widget, c.to), TouchPhase::Moved);
    Frames(3);
    const kit::CarInput& asked = car->GetComponent<kit::Vehicle>()->input;
    EXPECT_NEAR(asked.steer, c.steer, 1e-3f);
    EXPECT_EQ(asked.throttle, 1.f) << "the race holds the gas down";
    in.QueueTouch(3, At(c.widget, c.to), TouchPhase::Ended);
    Frames(15);
    EXPECT_NEAR(asked.steer, 0.f, 1e-3f);
  }
}

TEST_F(RaceControls, TheBackKeyPausesTheRaceAndResumesIt) {
  ASSERT_NE(Race(0), nullptr);
  Input& in = game_.engine.input();
  auto back = [&] {
    in.SetKey(kBackKey, true);
    Frames(1);
    in.SetKey(kBackKey, false);
    Frames(1);
  };
  back();
  EXPECT_EQ(game_.engine.time().timeScale(), 0.f);
  EXPECT_TRUE(Object("Canvas/PauseMenu").ActiveSelf());
  back();
  EXPECT_EQ(game_.engine.time().timeScale(), 1.f);
  EXPECT_FALSE(Object("Canvas/PauseMenu").ActiveSelf());
}

}  // namespace
}  // namespace tdk::test
