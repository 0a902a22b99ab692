/*
 * Produces the car's input on each fixed step, either from the player's devices or from the
 * route-following autopilot. FixedUpdate finds the controls, updates route progress, puts the car
 * back if needed, and only then computes the input, so driving works from the car's corrected
 * place. Requests from PutBack wait in a flag until that step.
 */
#include "platform/kit/player_driver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/kit/game_names.h"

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
      .Field("waypoints", &PlayerDriver::waypoints)
      .Field("padDeadZone", &PlayerDriver::padDeadZone)
      .Field("resets", &PlayerDriver::resets)
      .Method("PutBack", &PlayerDriver::PutBack);
}

void PlayerDriver::OnEnable() {
  // Enabling starts the route afresh, drops an old put-back request and allows a pedal search at
  // once.
  progress_ = {};
  putBackAsked_ = false;
  pedalSearch_ = 0;
}

TouchButton* PlayerDriver::Pedal(Ref<TouchButton>& cached, std::string_view tag) {
  if (TouchButton* pedal = cached.get()) return pedal;
  // While the countdown runs, a missing pedal is reported as null without a search.
  if (pedalSearch_ > 0) return nullptr;
  if (GameObject* o = engine().FindWithTag(tag)) cached = o->GetComponent<TouchButton>();
  return cached.get();
}

void PlayerDriver::FixedUpdate() {
  Vehicle* car = gameObject().GetComponent(car_);
  if (car == nullptr) return;
  // Pedals appear with the race controls; a missing one is looked for now and then, not on
  // every step. A pedal hidden with its canvas still counts: the race end presses it.
  const GameNames& names = NamesOf(engine());
  TouchButton* gas = Pedal(gas_, names.gasPedalTag);
  TouchButton* handbrake = Pedal(handbrake_, names.handbrakeTag);
  if (!controls_ && pedalSearch_ <= 0) controls_ = engine().FindObjectOfType<DrivingControls>(true);
  if (gas == nullptr || handbrake == nullptr || !controls_) {
    // The countdown changes after all three lookups, so they search on the same step. It then
    // holds them off for 25 steps.
    if (pedalSearch_-- <= 0) pedalSearch_ = kPedalSearchSteps;
  }

  // A held handbrake (the race is over) is no reason to put the car back.
  const bool held = handbrake != nullptr && handbrake->pressed;
  // Reading the flag also clears it, so a request made while the handbrake is held or no route is
  // ready is dropped, not postponed.
  const bool asked = std::exchange(putBackAsked_, false);
  const bool onRoute = route_.Refresh(engine(), waypoints.get());
  if (onRoute && !autopilot) Follow(route_, progress_, *car, roadWidth, loop);
  if (onRoute && !held) {
    const float dt = engine().time().deltaTime();
    // A request replaces the automatic recovery for this step. The kit:: prefix is needed because
    // the member PutBack would hide the free function. Only a call that returns true counts as a
    // reset.
    if (asked ? kit::PutBack(route_, progress_, *car) : Recover(route_, progress_, *car, dt))
      ++resets;
  }
  CarInput in;
  if (!autopilot) {
    in = Manual(gas);
  } else if (onRoute) {
    in = Drive(route_, progress_, *car, {cruiseSpeed, cornerMargin, roadWidth}, loop,
               traffic_.Read(engine(), gameObject()), engine().time().deltaTime());
  }
  // Applied after both branches, so the pedal works on autopilot too.
  if (held) in.handbrake = true;
  // The whole input is replaced each step; on autopilot without a route it is the default
  // CarInput.
  car->input = in;
}

void PlayerDriver::PutBack() { putBackAsked_ = true; }

CarInput PlayerDriver::Manual(const TouchButton* gas) {
  const Input& keys = engine().input();
  CarInput in = controls_ ? controls_->Read() : CarInput{};
  const float vertical = keys.GetAxis("Vertical");
  // Keys and the axis are all or nothing: any positive value gives full throttle.
  if (keys.GetKey("UpArrow") || keys.GetKey("W") || vertical > 0.f) in.throttle = 1.f;
  if (keys.GetKey("DownArrow") || keys.GetKey("S") || vertical < 0.f) in.brake = 1.f;
  if (gas != nullptr && gas->pressed) in.throttle = 1.f;
  // Taking the larger value keeps a half-pulled trigger from weakening a held key.
  in.throttle = std::max(in.throttle, keys.GetGamepadAxis(GamepadAxis::RightTrigger));
  in.brake = std::max(in.brake, keys.GetGamepadAxis(GamepadAxis::LeftTrigger));

  // Steering sources add up, so opposite keys cancel out, and the sum is clamped below.
  float steer = in.steer + keys.GetAxis("Horizontal");
  if (keys.GetKey("RightArrow") || keys.GetKey("D")) steer += 1.f;
  if (keys.GetKey("LeftArrow") || keys.GetKey("A")) steer -= 1.f;
  // The stick's dead zone comes off its travel, so steering starts from zero past it.
  const float stick = keys.GetGamepadAxis(GamepadAxis::LeftX);
  // With a dead zone of 0.2, a stick at 0.6 gives 0.4 / 0.8 = 0.5, and full travel still gives 1.
  // The 1e-3 floor prevents division by zero when the dead zone is 1.
  const float live =
      std::max(std::fabs(stick) - padDeadZone, 0.f) / std::max(1.f - padDeadZone, 1e-3f);
  // The dead zone was taken off the magnitude, so the stick's sign is restored here.
  steer += std::copysign(live, stick);
  in.steer = std::clamp(steer, -1.f, 1.f);
  in.handbrake = keys.GetKey("Space") || keys.GetGamepadButton(GamepadButton::A);
  return in;
}

}  // namespace tdk::kit
