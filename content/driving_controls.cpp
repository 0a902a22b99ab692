#include "content/driving_controls.h"

#include <string>

#include "content/assembly.h"
#include "platform/kit/kit.h"

namespace tdk {

namespace {

// A control's picture; what is drawn on a control lets touches through to it.
GameObject& Picture(GameObject& parent, std::string name, Vec2 at, Vec2 size, bool takesTouches) {
  GameObject& o = UiChild(parent, name, at, size);
  auto& image = o.AddComponent<ui::Image>();
  image.sprite = "control-" + name;
  image.raycastTarget = takesTouches;
  return o;
}

GameObject& Pedal(GameObject& parent, std::string name, Vec2 at) {
  GameObject& o = Picture(parent, std::move(name), at, {150.f, 200.f}, true);
  o.AddComponent<kit::TouchButton>();
  return o;
}

}  // namespace

void BuildDrivingControls(GameObject& controls) {
  // The steering sits above the pedal row, clear of the gauges.
  constexpr Vec2 kSteering{-190.f, -50.f};
  auto& driving = controls.AddComponent<kit::DrivingControls>();
  GameObject& brake = Pedal(controls, "Brake", {90.f, -520.f});
  AnchorAt(brake, {1.f, 0.f});  // beside the gas pedal
  Assign(driving, "brake", Value(&brake));

  GameObject& buttons = UiChild(controls, "TouchSteering", kSteering, {320.f, 200.f});
  Assign(driving, "left", Value(&Pedal(buttons, "Left", {-82.f, 0.f})));
  Assign(driving, "right", Value(&Pedal(buttons, "Right", {82.f, 0.f})));

  GameObject& tilt = UiChild(controls, "TiltSteering", kSteering, {320.f, 200.f});
  Picture(tilt, "Tilt", {0.f, 0.f}, {200.f, 120.f}, false);

  GameObject& wheelGroup = UiChild(controls, "WheelSteering", kSteering, {300.f, 300.f});
  GameObject& wheel = Picture(wheelGroup, "Wheel", {0.f, 0.f}, {280.f, 280.f}, true);
  auto& steeringWheel = wheel.AddComponent<kit::SteeringWheel>();
  Assign(steeringWheel, "marker",
         Value(&Picture(wheel, "Marker", {0.f, 112.f}, {40.f, 40.f}, false)));

  GameObject& stickGroup = UiChild(controls, "JoystickSteering", kSteering, {300.f, 300.f});
  GameObject& stick = Picture(stickGroup, "Stick", {0.f, 0.f}, {260.f, 260.f}, true);
  auto& joystick = stick.AddComponent<kit::Joystick>();
  joystick.radius = 100.f;
  Assign(joystick, "knob", Value(&Picture(stick, "Knob", {0.f, 0.f}, {100.f, 100.f}, false)));

  Assign(driving, "wheel", Value(&wheel));
  Assign(driving, "stick", Value(&stick));
  // Each way to steer stays by the left thumb, on any screen.
  for (GameObject* scheme : {&buttons, &tilt, &wheelGroup, &stickGroup})
    AnchorAt(*scheme, {0.f, 0.f});
  Assign(driving, "schemes", ObjectList({&buttons, &tilt, &wheelGroup, &stickGroup}));
}

}  // namespace tdk
