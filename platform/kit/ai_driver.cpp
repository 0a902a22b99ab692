#include "platform/kit/ai_driver.h"

namespace tdk::kit {

void AiDriver::Bind(Binder<AiDriver>& b) {
  b.Field("waypoints", &AiDriver::waypoints)
      .Field("cruiseSpeed", &AiDriver::cruiseSpeed)
      .Field("cornerMargin", &AiDriver::cornerMargin)
      .Field("roadWidth", &AiDriver::roadWidth)
      .Field("loop", &AiDriver::loop)
      .Field("resets", &AiDriver::resets)
      .Method("NextWaypoint", &AiDriver::NextWaypoint);
}

// A copy made from a car that already drove, or a driver switched back on elsewhere, looks
// for its place on the route again.
void AiDriver::OnEnable() { progress_ = {}; }

void AiDriver::FixedUpdate() {
  Vehicle* car = gameObject().GetComponent(car_);
  if (car == nullptr || !route_.Refresh(engine(), waypoints.get())) return;
  const float dt = engine().time().deltaTime();
  if (Recover(route_, progress_, *car, dt)) ++resets;
  car->input = Drive(route_, progress_, *car, {cruiseSpeed, cornerMargin, roadWidth}, loop,
                     traffic_.Read(engine(), gameObject()), dt);
}

}  // namespace tdk::kit
