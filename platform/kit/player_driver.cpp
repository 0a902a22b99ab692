#include <algorithm>

#include "platform/kit/kit.h"

namespace tdk::kit {

namespace {
constexpr int kPedalSearchSteps = 25;  // half a second of fixed steps
}

void PlayerDriver::Bind(Binder<PlayerDriver>& b) {
  b.Field("autopilot", &PlayerDriver::autopilot)
      .Field("cruiseSpeed", &PlayerDriver::cruiseSpeed)
      .Field("cornerMargin", &PlayerDriver::cornerMargin)
      .Field("roadWidth", &PlayerDriver::roadWidth)
      .Field("loop", &PlayerDriver::loop)
      .Field("waypoints", &PlayerDriver::waypoints);
}

void PlayerDriver::OnEnable() {
  progress_ = {};
  pedalSearch_ = 0;
}

TouchButton* PlayerDriver::Pedal(Ref<TouchButton>& cached, std::string_view tag) {
  if (TouchButton* pedal = cached.get()) return pedal;
  if (pedalSearch_ > 0) return nullptr;
  if (GameObject* o = engine().FindWithTag(tag)) cached = o->GetComponent<TouchButton>();
  return cached.get();
}

void PlayerDriver::FixedUpdate() {
  Vehicle* car = gameObject().GetComponent<Vehicle>();
  if (car == nullptr) return;
  // Pedals appear with the race controls; a missing one is looked for now and then, not on
  // every step. A pedal hidden with its canvas still counts: the race end presses it.
  TouchButton* gas = Pedal(gas_, "gasClick");
  TouchButton* handbrake = Pedal(handbrake_, "handbrake");
  if (gas == nullptr || handbrake == nullptr) {
    if (pedalSearch_-- <= 0) pedalSearch_ = kPedalSearchSteps;
  }

  CarInput in;
  if (autopilot) {
    if (route_.Refresh(engine(), waypoints.get())) {
      const float dt = engine().time().deltaTime();
      // A held handbrake (the race is over) is no reason to put the car back.
      if (handbrake == nullptr || !handbrake->pressed) Recover(route_, progress_, *car, dt);
      in = Drive(route_, progress_, *car, {cruiseSpeed, cornerMargin, roadWidth}, loop,
                 traffic_.Read(engine(), gameObject()), dt);
    }
  } else {
    const Input& keys = engine().input();
    const float vertical = keys.GetAxis("Vertical");
    const bool up = keys.GetKey("UpArrow") || keys.GetKey("W") || vertical > 0.f;
    const bool down = keys.GetKey("DownArrow") || keys.GetKey("S") || vertical < 0.f;
    float steer = keys.GetAxis("Horizontal");
    if (keys.GetKey("RightArrow") || keys.GetKey("D")) steer += 1.f;
    if (keys.GetKey("LeftArrow") || keys.GetKey("A")) steer -= 1.f;
    in.steer = std::clamp(steer, -1.f, 1.f);
    in.throttle = up || (gas != nullptr && gas->pressed) ? 1.f : 0.f;
    in.brake = down ? 1.f : 0.f;
    in.handbrake = keys.GetKey("Space");
  }
  if (handbrake != nullptr && handbrake->pressed) in.handbrake = true;
  car->input = in;
}

}  // namespace tdk::kit
