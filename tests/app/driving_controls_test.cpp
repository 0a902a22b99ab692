// The player's controls on the driving canvas as the race builds it: the four on-screen
// schemes, the keyboard and the gamepad all write the one input the player's car obeys;
// C switches the camera and the back key steps into and out of the pause menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/race_scene.h"
#include "platform/kit/kit.h"
#include "state/keys.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

// What the pause menu's buttons call, in order.
class PauseLog : public Behaviour<PauseLog> {
 public:
  static constexpr std::string_view kTypeName = "PauseLog";
  static void Bind(Binder<PauseLog>& b) {
    b.Method("Pause", &PauseLog::Pause).Method("Continue", &PauseLog::Continue);
  }
  void Pause() { calls.push_back("Pause"); }
  void Continue() { calls.push_back("Continue"); }
  std::vector<std::string> calls;
};

// A finger's way over a widget: points from the widget's centre, canvas units, the first
// where it goes down; it lifts only when the test says.
struct Stroke {
  const char* widget;  // path under VHK_Canvas/Controls
  std::vector<Vec2> path;
};

class Controls : public HeadlessWorld {
 protected:
  Controls() : HeadlessWorld("controls") {
    scenes.Add("Drive", [](Scene& s) {
      GameObject& spawn = s.CreateObject("PlayerSpawn");
      GameObject& rig = s.CreateObject("VHKCam");
      rig.SetTag("VHKCam");
      rig.AddComponent<kit::ChaseCamera>();
      BuildDrivingCanvas(s, spawn, true, 14.f);
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.SetLayer(GameObject::kUiLayer);
      canvas.AddComponent<ui::Canvas>();
      BuildPauseMenu(canvas, s.CreateObject("Pauser").AddComponent<PauseLog>());
    });
  }

  // The race scene with the player's car spawned and driven by hand, in `scheme`.
  void Drive(int scheme, bool autopilot = false) {
    store->Set(keys::chosecontrol, scheme);
    CreateEngine();
    drive.autopilot = autopilot;
    engine->SetService<kit::DriveSettings>(&drive);
    engine->LoadScene("Drive");
    Frames(1);
    car = kit::SpawnPlayerCar(*engine, &Object("VHK_Canvas"), 0);
    ASSERT_NE(car, nullptr);
    Frames(2);
    // The race holds the gas down from its start; lifted, each control shows alone.
    Object("VHK_Canvas/Controls/Gas").GetComponent<kit::TouchButton>()->pressed = false;
  }

  const kit::CarInput& Asked() const { return car->GetComponent<kit::Vehicle>()->input; }

  // A 720 × 1280 screen shows the 720 × 1280 canvas one pixel a unit.
  Vec2 Screen(const std::string& widget, Vec2 fromCentre) {
    const Vec2 c =
        Object("VHK_Canvas/Controls/" + widget).GetComponent<ui::RectTransform>()->CanvasCenter();
    return {c.x + fromCentre.x + 360.f, c.y + fromCentre.y + 640.f};
  }

  // Puts the fingers down together and moves them along their paths a frame a point; then
  // lets the controls see it and the car take it.
  void Touch(const std::vector<Stroke>& strokes) {
    std::size_t longest = 0;
    for (const Stroke& s : strokes) longest = std::max(longest, s.path.size());
    for (std::size_t i = 0; i < longest; ++i) {
      for (std::size_t f = 0; f < strokes.size(); ++f) {
        const Stroke& s = strokes[f];
        if (i >= s.path.size()) continue;
        engine->input().QueueTouch(static_cast<int>(f), Screen(s.widget, s.path[i]),
                                   i == 0 ? TouchPhase::Began : TouchPhase::Moved);
      }
      Frames(1);
    }
    Frames(2);
  }

  void Lift(const std::vector<Stroke>& strokes) {
    for (std::size_t f = 0; f < strokes.size(); ++f) {
      const Stroke& s = strokes[f];
      engine->input().QueueTouch(static_cast<int>(f), Screen(s.widget, s.path.back()),
                                 TouchPhase::Ended);
    }
    Frames(10);
  }

  void ExpectInput(float steer, float throttle, float brake, bool handbrake = false) {
    EXPECT_NEAR(Asked().steer, steer, 1e-3f);
    EXPECT_NEAR(Asked().throttle, throttle, 1e-3f);
    EXPECT_NEAR(Asked().brake, brake, 1e-3f);
    EXPECT_EQ(Asked().handbrake, handbrake);
  }

  kit::DriveSettings drive;
  GameObject* car = nullptr;
};

TEST_F(Controls, EachSchemeShowsItsOwnWidgetsAndTheyDriveTheCar) {
  constexpr float kTop = 120.f;  // on the wheel's rim
  struct Case {
    const char* name;
    int scheme;
    float tilt;
    std::vector<Stroke> fingers;
    float steer, throttle, brake;
  };
  const Case cases[] = {
      {"buttons: right", 0, 0.f, {{"TouchSteering/Right", {{0, 0}}}}, 1.f, 0.f, 0.f},
      {"buttons: left and gas",
       0,
       0.f,
       {{"TouchSteering/Left", {{0, 0}}}, {"Gas", {{0, 0}}}},
       -1.f,
       1.f,
       0.f},
      {"buttons: both ways at once",
       0,
       0.f,
       {{"TouchSteering/Left", {{0, 0}}}, {"TouchSteering/Right", {{10, 10}}}},
       0.f,
       0.f,
       0.f},
      {"buttons: brake", 0, 0.f, {{"Brake", {{0, 0}}}}, 0.f, 0.f, 1.f},
      {"buttons: a finger that slides off keeps its button",
       0,
       0.f,
       {{"TouchSteering/Right", {{0, 0}, {300, 300}}}},
       1.f,
       0.f,
       0.f},
      {"buttons ignore the tilt", 0, 1.f, {}, 0.f, 0.f, 0.f},
      {"tilt: half right", 1, 0.5f, {}, 0.5f, 0.f, 0.f},
      {"tilt: past full lock", 1, -3.f, {{"Gas", {{0, 0}}}}, -1.f, 1.f, 0.f},
      {"tilt: the hidden buttons take no touch",
       1,
       0.f,
       {{"TouchSteering/Right", {{0, 0}}}},
       0.f,
       0.f,
       0.f},
      {"wheel: a quarter turn right",
       2,
       0.f,
       {{"WheelSteering/Wheel", {{0, kTop}, {kTop, 0}}}},
       0.5f,
       0.f,
       0.f},
      {"wheel: a quarter turn left, braking",
       2,
       0.f,
       {{"WheelSteering/Wheel", {{0, kTop}, {-kTop * 0.7f, kTop * 0.7f}, {-kTop, 0}}},
        {"Brake", {{0, 0}}}},
       -0.5f,
       0.f,
       1.f},
      {"wheel: round past full lock",
       2,
       0.f,
       {{"WheelSteering/Wheel", {{0, kTop}, {kTop, 0}, {0, -kTop}, {-kTop, 0}, {0, kTop}}}},
       1.f,
       0.f,
       0.f},
      {"wheel: a finger at the hub turns nothing",
       2,
       0.f,
       {{"WheelSteering/Wheel", {{0, 5}, {5, 0}, {0, -5}}}},
       0.f,
       0.f,
       0.f},
      {"stick: half right",
       3,
       0.f,
       {{"JoystickSteering/Stick", {{0, 0}, {50, 0}}}},
       0.5f,
       0.f,
       0.f},
      {"stick: full up is full gas",
       3,
       0.f,
       {{"JoystickSteering/Stick", {{0, 0}, {0, 100}}}},
       0.f,
       1.f,
       0.f},
      {"stick: half down brakes",
       3,
       0.f,
       {{"JoystickSteering/Stick", {{0, 0}, {0, -50}}}},
       0.f,
       0.f,
       0.5f},
      {"stick: beyond the rim stays on it",
       3,
       0.f,
       {{"JoystickSteering/Stick", {{0, 0}, {-300, 300}}}},
       -0.7071f,
       0.7071f,
       0.f},
  };
  const char* groups[] = {"TouchSteering", "TiltSteering", "WheelSteering", "JoystickSteering"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drive(c.scheme);
    for (int g = 0; g < 4; ++g) {
      EXPECT_EQ(Object(std::string("VHK_Canvas/Controls/") + groups[g]).ActiveSelf(), g == c.scheme)
          << groups[g];
    }
    engine->input().SetAxis(kit::DrivingControls::kTiltAxis, c.tilt);
    Touch(c.fingers);
    ExpectInput(c.steer, c.throttle, c.brake);
    // Let go, every control comes back: buttons lift, the wheel turns back, the stick springs.
    engine->input().SetAxis(kit::DrivingControls::kTiltAxis, 0.f);
    if (!c.fingers.empty()) Lift(c.fingers);
    Frames(1);
    ExpectInput(0.f, 0.f, 0.f);
  }
}

TEST_F(Controls, ChoosingASchemeInTheRaceSwapsTheWidgetsAtOnce) {
  Drive(0);
  auto& panel = *Object("VHK_Canvas").GetComponent<kit::ControlPanel>();
  ASSERT_TRUE(CallMethod(panel, "CheckJoystick", {}).ok);
  Frames(1);
  EXPECT_EQ(store->Get(keys::chosecontrol), 3);
  EXPECT_FALSE(Object("VHK_Canvas/Controls/TouchSteering").ActiveSelf());
  EXPECT_TRUE(Object("VHK_Canvas/Controls/JoystickSteering").ActiveSelf());
  Touch({{"JoystickSteering/Stick", {{0, 0}, {100, 0}}}});
  ExpectInput(1.f, 0.f, 0.f);
}

TEST_F(Controls, KeysAndTheGamepadDriveTheCar) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    std::vector<std::pair<GamepadAxis, float>> axes;
    std::vector<GamepadButton> buttons;
    float steer, throttle, brake;
    bool handbrake;
  };
  const Case cases[] = {
      {"up arrow", {"UpArrow"}, {}, {}, 0.f, 1.f, 0.f, false},
      {"W and D", {"W", "D"}, {}, {}, 1.f, 1.f, 0.f, false},
      {"down arrow and left arrow", {"DownArrow", "LeftArrow"}, {}, {}, -1.f, 0.f, 1.f, false},
      {"S and A", {"S", "A"}, {}, {}, -1.f, 0.f, 1.f, false},
      {"both arrows cancel", {"LeftArrow", "RightArrow"}, {}, {}, 0.f, 0.f, 0.f, false},
      {"space", {"Space"}, {}, {}, 0.f, 0.f, 0.f, true},
      {"pad: right trigger part way",
       {},
       {{GamepadAxis::RightTrigger, 0.6f}},
       {},
       0.f,
       0.6f,
       0.f,
       false},
      {"pad: left trigger", {}, {{GamepadAxis::LeftTrigger, 1.f}}, {}, 0.f, 0.f, 1.f, false},
      // The stick's first 0.15 steers nothing; past it the rest of its travel steers all.
      {"pad: stick inside the dead zone",
       {},
       {{GamepadAxis::LeftX, 0.1f}},
       {},
       0.f,
       0.f,
       0.f,
       false},
      {"pad: stick half way past it",
       {},
       {{GamepadAxis::LeftX, -0.575f}},
       {},
       -0.5f,
       0.f,
       0.f,
       false},
      {"pad: stick full right", {}, {{GamepadAxis::LeftX, 1.f}}, {}, 1.f, 0.f, 0.f, false},
      {"pad: A", {}, {}, {GamepadButton::A}, 0.f, 0.f, 0.f, true},
      {"pad and keys add up to full lock",
       {"D"},
       {{GamepadAxis::LeftX, 0.575f}, {GamepadAxis::RightTrigger, 0.3f}},
       {},
       1.f,
       0.3f,
       0.f,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drive(0);
    tdk::Input& in = engine->input();
    in.SetGamepadConnected(true);
    for (const char* key : c.keys) in.SetKey(key, true);
    for (const auto& [axis, value] : c.axes) in.SetGamepadAxis(axis, value);
    for (GamepadButton button : c.buttons) in.SetGamepadButton(button, true);
    Frames(2);
    ExpectInput(c.steer, c.throttle, c.brake, c.handbrake);
    // Keys lifted and the pad pulled out: nothing stays held.
    for (const char* key : c.keys) in.SetKey(key, false);
    in.SetGamepadConnected(false);
    Frames(2);
    ExpectInput(0.f, 0.f, 0.f);
  }
}

TEST_F(Controls, TheAutopilotWinsOverEveryControl) {
  Drive(0, true);
  ASSERT_TRUE(car->GetComponent<kit::PlayerDriver>()->autopilot);
  engine->input().SetKey("RightArrow", true);
  engine->input().SetKey("UpArrow", true);
  engine->input().SetGamepadAxis(GamepadAxis::LeftTrigger, 1.f);
  Touch({{"Brake", {{0, 0}}}});
  // No route in this scene: the autopilot asks for nothing, whatever the player holds.
  ExpectInput(0.f, 0.f, 0.f);
}

TEST_F(Controls, CSwitchesTheCameraAndTheBackKeyPausesAndResumes) {
  Drive(0);
  const auto& camera = *Object("VHKCam").GetComponent<kit::ChaseCamera>();
  auto& pauser = *Object("Pauser").GetComponent<PauseLog>();
  tdk::Input& in = engine->input();
  auto tap = [&](auto press, auto release) {
    press();
    Frames(1);
    release();
    Frames(1);
  };
  auto key = [&](const char* name) {
    tap([&] { in.SetKey(name, true); }, [&] { in.SetKey(name, false); });
  };
  auto pad = [&](GamepadButton b) {
    tap([&] { in.SetGamepadButton(b, true); }, [&] { in.SetGamepadButton(b, false); });
  };
  key("C");
  EXPECT_EQ(camera.mode, 1);
  pad(GamepadButton::Y);
  EXPECT_EQ(camera.mode, 2);
  // Held, it switches once.
  in.SetKey("C", true);
  Frames(5);
  in.SetKey("C", false);
  Frames(1);
  EXPECT_EQ(camera.mode, 3);

  key("Escape");
  EXPECT_EQ(pauser.calls, std::vector<std::string>{"Pause"});
  EXPECT_TRUE(Object("Canvas/PauseMenu").ActiveSelf());
  key("Escape");
  EXPECT_EQ(pauser.calls, (std::vector<std::string>{"Pause", "Continue"}));
  EXPECT_FALSE(Object("Canvas/PauseMenu").ActiveSelf());
  pad(GamepadButton::Start);
  pad(GamepadButton::Start);
  EXPECT_EQ(pauser.calls, (std::vector<std::string>{"Pause", "Continue", "Pause", "Continue"}));
  // With the driving canvas gone (the race over), the back key is not the race's.
  Object("VHK_Canvas").SetActive(false);
  key("Escape");
  EXPECT_EQ(pauser.calls.size(), 4u);
}

}  // namespace
}  // namespace tdk::test
