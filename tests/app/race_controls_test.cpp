// The player's controls in a real race scene: nothing else on the screen takes their
// touches, the chosen scheme steers the car, the back key pauses the race and resumes it, the
// car goes back on the road when asked or lost, and no car leaves the ground.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "content/track.h"
#include "platform/kit/kit.h"
#include "state/keys.h"
#include "state/map_table.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class RaceControls : public GameWorld {
 protected:
  RaceControls() : GameWorld("race-controls", 3) { game_.drive.autopilot = false; }

  // Map `map`'s stage `stage`, in `scheme`, until the player's car is spawned.
  GameObject* Race(int scheme, int map = 0, int stage = 1) {
    PlayerStore& s = *game_.store;
    s.Set(keys::currentmap, map);
    s.Set(keys::stage, stage);
    s.Set(keys::currentLevel, 1);
    s.Set(keys::fuel, 5);
    s.Set(keys::chosecontrol, scheme);
    game_.engine.LoadScene(std::string(kMaps[static_cast<std::size_t>(map)].scene));
    game_.Step();
    for (int i = 0; i < 30 * 15 && game_.engine.FindWithTag("PlayerCar") == nullptr; ++i)
      game_.Step();
    Frames(30 * 5);  // past the countdown
    return game_.engine.FindWithTag("PlayerCar");
  }

  // The waypoint nearest `at`, and the direction on from it.
  TrackPose NearestWaypoint(Vec3 at) {
    const auto& points = Object("Waypoints Container").Children();
    std::size_t best = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if ((points[i]->transform().Position() - at).Length() <
          (points[best]->transform().Position() - at).Length())
        best = i;
    }
    const Vec3 p = points[best]->transform().Position();
    return {p, points[(best + 1) % points.size()]->transform().Position() - p};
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

TEST_F(RaceControls, DownSAndTheBrakePedalBrakeAgainstTheHeldGasAndThenReverse) {
  Input& in = game_.engine.input();
  const char* pedal = "VHK_Canvas/Controls/Brake";
  const std::vector<std::pair<const char*, std::function<void(bool)>>> ways = {
      {"DownArrow", [&](bool down) { in.SetKey("DownArrow", down); }},
      {"S", [&](bool down) { in.SetKey("S", down); }},
      {"brake pedal",
       [&](bool down) {
         in.QueueTouch(5, At(pedal, {0, 0}), down ? TouchPhase::Began : TouchPhase::Ended);
       }},
  };
  for (const auto& [name, hold] : ways) {
    SCOPED_TRACE(name);
    GameObject* car = Race(0, 0, 5);  // a time trial: no rival runs into the braking car
    ASSERT_NE(car, nullptr);
    const auto& vehicle = *car->GetComponent<kit::Vehicle>();
    Frames(30 * 3);
    ASSERT_GT(vehicle.Speed(), 15.f);
    hold(true);
    int frames = 0;
    while (vehicle.Speed() > 0.f && frames < 30 * 10) {
      Frames(1);
      ++frames;
    }
    EXPECT_LT(frames, 30 * 3) << "stopped within 3 s";
    Frames(30 * 2);
    EXPECT_TRUE(vehicle.Reversing());
    EXPECT_LT(vehicle.Speed(), -3.f) << "backing up";
    hold(false);
    Frames(30 * 3);
    EXPECT_GT(vehicle.Speed(), 3.f) << "let go, the held gas drives it forward again";
  }
}

TEST_F(RaceControls, RTheGamepadsBackAndThePauseMenuPutTheCarBackOnTheRoad) {
  Input& in = game_.engine.input();
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"R",
       [&] {
         in.SetKey("R", true);
         Frames(1);
         in.SetKey("R", false);
       }},
      {"gamepad Back",
       [&] {
         in.SetGamepadConnected(true);
         in.SetGamepadButton(GamepadButton::Back, true);
         Frames(1);
         in.SetGamepadButton(GamepadButton::Back, false);
       }},
      {"pause menu",
       [&] {
         ASSERT_TRUE(Press("Canvas/Pause"));
         Frames(2);
         ASSERT_EQ(game_.engine.time().timeScale(), 0.f);
         EXPECT_EQ(Object("Canvas/PauseMenu/BackOnTheRoad/Label").GetComponent<ui::Text>()->text,
                   "Back on the road");
         ASSERT_TRUE(Press("Canvas/PauseMenu/BackOnTheRoad"));
       }},
  };
  for (const auto& [name, ask] : ways) {
    SCOPED_TRACE(name);
    GameObject* car = Race(0);
    ASSERT_NE(car, nullptr);
    Frames(30 * 3);
    // Off the road and turned across it, as after a crash.
    Transform& t = car->transform();
    const TrackPose passed = NearestWaypoint(t.Position());
    t.SetPosition(t.Position() + Vec3{12.f, 0.f, 5.f});
    t.SetRotation(Quat::AngleAxis(70.f, {0.f, 1.f, 0.f}) * t.Rotation());
    ask();
    Frames(2);
    EXPECT_EQ(game_.engine.time().timeScale(), 1.f);
    EXPECT_FALSE(Object("Canvas/PauseMenu").ActiveSelf());
    EXPECT_EQ(car->GetComponent<kit::PlayerDriver>()->resets, 1);
    // On a waypoint at most one behind the one it was nearest, facing along the road.
    const TrackPose now = NearestWaypoint(t.Position());
    EXPECT_LT((t.Position() - now.position).Length(), 2.f);
    EXPECT_LT((now.position - passed.position).Length(), 60.f);
    const Vec3 along = now.heading * (1.f / now.heading.Length());
    EXPECT_GT(Dot(t.Forward(), along), 0.99f);
  }
}

TEST_F(RaceControls, ACarStuckAtAWallIsPutBackOnTheRoadAndDrivesOn) {
  GameObject* car = Race(0);
  ASSERT_NE(car, nullptr);
  // A wall across the road ahead, as a truck across it: the race's gas pedal holds the car
  // against it.
  const Transform& t = car->transform();
  GameObject& wall = game_.engine.ActiveScene()->CreateObject("Wall");
  wall.transform().localPosition = t.Position() + t.Forward() * 30.f;
  wall.transform().localRotation = t.Rotation();
  wall.AddComponent<BoxCollider>().size = {40.f, 3.f, 1.f};
  const auto& driver = *car->GetComponent<kit::PlayerDriver>();
  int frames = 0;
  while (driver.resets == 0 && frames < 30 * 12) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(driver.resets, 1) << "stuck for 3 s, it went back on the road";
  const TrackPose at = NearestWaypoint(t.Position());
  EXPECT_LT((t.Position() - at.position).Length(), 2.f);
  EXPECT_GT(Dot(t.Forward(), at.heading * (1.f / at.heading.Length())), 0.99f);
  wall.SetActive(false);
  Frames(30 * 4);
  EXPECT_GT(car->GetComponent<kit::Vehicle>()->Speed(), 10.f) << "and races on";
}

// Every map: a car driven off the road toward each edge of the world meets a wall there and
// stays on the ground.
TEST_F(RaceControls, NoCarDrivesOffTheGroundOnAnyMap) {
  for (int map = 0; map < kMapCount; ++map) {
    SCOPED_TRACE(kMaps[static_cast<std::size_t>(map)].scene);
    GameObject* car = Race(0, map);
    ASSERT_NE(car, nullptr);
    const GameObject& ground = Object("Road/Ground");
    const Vec3 centre = ground.transform().Position();
    const Vec3 half = ground.GetComponent<BoxCollider>()->size * 0.5f;
    const float top = centre.y + half.y;
    for (const float heading : {0.f, 90.f, 180.f, 270.f}) {
      SCOPED_TRACE(heading);
      const float rad = heading * 0.0174532925f;
      const Vec3 out{std::sin(rad), 0.f, std::cos(rad)};
      const float reach = std::fabs(out.x) * half.x + std::fabs(out.z) * half.z;
      car->transform().SetPosition(Vec3{centre.x, 0.f, centre.z} + out * (reach - 25.f));
      car->transform().SetRotation(Quat::AngleAxis(heading, {0.f, 1.f, 0.f}));
      car->GetComponent<kit::Vehicle>()->Stop();
      float lowest = std::numeric_limits<float>::infinity();
      for (int i = 0; i < 30 * 4; ++i) {
        Frames(1);
        lowest = std::min(lowest, car->transform().Position().y - top);
      }
      EXPECT_GT(lowest, -0.5f) << "fell off the edge";
    }
  }
}

}  // namespace
}  // namespace tdk::test
