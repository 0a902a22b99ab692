#pragma once

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/kit/route.h"
#include "platform/kit/vehicle.h"

namespace tdk::kit {

/// Drives its car along a route of waypoints (the children of `waypoints`, in the order of
/// the number in their names). Writes the car's input while enabled.
class AiDriver : public Behaviour<AiDriver> {
 public:
  static constexpr std::string_view kTypeName = "AiDriver";
  static void Bind(Binder<AiDriver>& b);
  Ref<GameObject> waypoints;   ///< route container; found by its name when unset
  float cruiseSpeed = 20.f;    ///< m/s it aims for on straights (tuning: rises with pool index)
  float cornerMargin = 0.85f;  ///< share of the grip it uses in turns (tuning: its skill)
  float roadWidth = 10.f;      ///< metres of road it may use to pass a slower car
  bool loop = true;  ///< the route is a circuit; on a point-to-point route it stops at the end
  int resets = 0;    ///< times it was put back on the road after being stuck or turned round
  /// Index (in route order) of the waypoint it drives to; -1 before its first step.
  int NextWaypoint() const { return progress_.next; }
  /// Re-finds its place on the route when switched on.
  void OnEnable() override;
  /// Steers and paces the car for this step, and puts it back on the road when it is lost.
  void FixedUpdate() override;

 private:
  Ref<Vehicle> car_;  // the car it drives, kept between steps
  Route route_;
  RouteProgress progress_;
  TrafficWatch traffic_;
};

}  // namespace tdk::kit
