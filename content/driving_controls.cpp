#include "content/driving_controls.h"

#include <string>

#include "content/assembly.h"
#include "platform/kit/kit.h"

namespace tdk {

namespace {

// A control's picture, an icon of the icon font unless `icon` is empty; what is drawn on a
// control lets touches through to it.
GameObject& Picture(GameObject& parent, std::string name, Vec2 at, Vec2 size, bool takesTouches,
                    const std::string& icon) {
  GameObject& o = UiChild(parent, name, at, size);
  auto& image = o.AddComponent<ui::Image>();
  image.sprite = icon.empty() ? "control-" + name : "icon:" + icon;
  image.raycastTarget = takesTouches;
  return o;
}

// Steering widgets let the road show through them, as the pedals do.
GameObject& SeeThrough(GameObject& o) {
  if (auto* image = o.GetComponent<ui::Image>()) image->color = {255, 255, 255, 150};
  return o;
}

}  // namespace

GameObject& Pedal(GameObject& parent, std::string name, Vec2 at, Vec2 size, std::string icon) {
  GameObject& o = Picture(parent, std::move(name), at, size, true, icon);
  o.AddComponent<kit::TouchButton>();
  return o;
}

void BuildDrivingControls(GameObject& controls) {
  // The left thumb steers at the bottom left; the right one has the pedals.
  constexpr Vec2 kSteering{-195.f, -470.f};
  auto& driving = controls.AddComponent<kit::DrivingControls>();
  GameObject& brake =
      Pedal(controls, "Brake", {125.f, -505.f}, {140.f, 170.f}, "keyboard_double_arrow_down");
  AnchorAt(brake, {1.f, 0.f});  // beside the gas pedal
  Assign(driving, "brake", Value(&brake));

  GameObject& buttons = UiChild(controls, "TouchSteering", kSteering, {320.f, 200.f});
  Assign(driving, "left",
         Value(&Pedal(buttons, "Left", {-80.f, 0.f}, {150.f, 190.f}, "arrow_left")));
  Assign(driving, "right",
         Value(&Pedal(buttons, "Right", {80.f, 0.f}, {150.f, 190.f}, "arrow_right")));

  GameObject& tilt = UiChild(controls, "TiltSteering", kSteering, {320.f, 200.f});
  SeeThrough(Picture(tilt, "Tilt", {0.f, 0.f}, {150.f, 150.f}, false, "screen_rotation"));

  GameObject& wheelGroup = UiChild(controls, "WheelSteering", kSteering, {300.f, 300.f});
  GameObject& wheel =
      SeeThrough(Picture(wheelGroup, "Wheel", {0.f, 30.f}, {270.f, 270.f}, true, ""));
  auto& steeringWheel = wheel.AddComponent<kit::SteeringWheel>();
  Assign(steeringWheel, "marker",
         Value(&Picture(wheel, "Marker", {0.f, 108.f}, {40.f, 40.f}, false, "")));

  GameObject& stickGroup = UiChild(controls, "JoystickSteering", kSteering, {300.f, 300.f});
  GameObject& stick =
      SeeThrough(Picture(stickGroup, "Stick", {0.f, 30.f}, {250.f, 250.f}, true, "control_camera"));
  auto& joystick = stick.AddComponent<kit::Joystick>();
  joystick.radius = 100.f;
  Assign(joystick, "knob",
         Value(&SeeThrough(Picture(stick, "Knob", {0.f, 0.f}, {100.f, 100.f}, false, "circle"))));

  Assign(driving, "wheel", Value(&wheel));
  Assign(driving, "stick", Value(&stick));
  // Each way to steer stays by the left thumb, on any screen.
  for (GameObject* scheme : {&buttons, &tilt, &wheelGroup, &stickGroup})
    AnchorAt(*scheme, {0.f, 0.f});
  Assign(driving, "schemes", ObjectList({&buttons, &tilt, &wheelGroup, &stickGroup}));
}

}  // namespace tdk
