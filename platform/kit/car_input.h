#pragma once
// What a car obeys: one plain value written by whoever drives it (player controls, the AI
// driver, the autopilot, a replay). The car reads nothing else.

namespace tdk {
template <class S>
class RecordBinder;
}

namespace tdk::kit {

struct CarInput {
  float steer = 0.f;       ///< -1 full left .. 1 full right
  float throttle = 0.f;    ///< 0 .. 1
  float brake = 0.f;       ///< 0 .. 1
  bool handbrake = false;  ///< held: the car stops
  /// Its fields for reflection ("steer", "throttle", "brake", "handbrake").
  static void Bind(RecordBinder<CarInput>& b);
};

}  // namespace tdk::kit
