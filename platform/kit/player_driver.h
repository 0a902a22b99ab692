#pragma once

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/kit/car_input.h"
#include "platform/kit/driving_controls.h"
#include "platform/kit/route.h"
#include "platform/kit/touch_button.h"
#include "platform/kit/vehicle.h"

namespace tdk::kit {

/// The player's controller: keyboard, gamepad and the on-screen controls, or, when
/// `autopilot` is on, the same steering logic as AiDriver.
class PlayerDriver : public Behaviour<PlayerDriver> {
 public:
  static constexpr std::string_view kTypeName = "PlayerDriver";
  static void Bind(Binder<PlayerDriver>& b);
  bool autopilot = false;      ///< drive itself (headless play); wins over every control
  float cruiseSpeed = 24.f;    ///< autopilot speed, m/s
  float cornerMargin = 0.85f;  ///< autopilot: share of the grip it uses in turns
  float roadWidth = 10.f;      ///< autopilot: metres of road it may use to pass
  bool loop = true;            ///< autopilot: as AiDriver
  Ref<GameObject> waypoints;   ///< as AiDriver
  float padDeadZone = 0.15f;   ///< share of a gamepad stick's travel that steers nothing
  int resets = 0;  ///< times the car was put back on the road, asked or after being lost
  /// Puts the car back on the road at the waypoint it passed last, facing along the route, on
  /// the next fixed step (so also when asked while the game is paused).
  void PutBack();
  /// Re-finds its place on the route and its pedals when switched on.
  void OnEnable() override;
  /// Writes the car's input: the autopilot, or the sum of the keyboard (arrows or W-A-S-D,
  /// Space for the handbrake), the "Horizontal"/"Vertical" axes, the gamepad (left stick
  /// steers, right trigger gas, left trigger brake, A handbrake), the gas pedal and the
  /// on-screen scheme. In either mode the car is put back on the road when asked or when it
  /// has been stuck or facing the wrong way for a few seconds, as a rival is; a pressed
  /// handbrake pedal holds the car and keeps it where it stands.
  void FixedUpdate() override;

 private:
  TouchButton* Pedal(Ref<TouchButton>& cached, std::string_view tag);
  CarInput Manual(const TouchButton* gas);
  Ref<Vehicle> car_;  // the car it drives, kept between steps
  Route route_;
  RouteProgress progress_;
  TrafficWatch traffic_;
  Ref<TouchButton> gas_;
  Ref<TouchButton> handbrake_;
  Ref<DrivingControls> controls_;
  int pedalSearch_ = 0;  // steps until the next search for a missing pedal or control
  bool putBackAsked_ = false;
};

}  // namespace tdk::kit
