#include <algorithm>
#include <cmath>

#include "platform/kit/kit.h"

namespace tdk::kit {

namespace {

constexpr float kRadiansPerDegree = 0.0174532925f;

// Grip and brakes per preset, in preset order. Arcade and semi-arcade hold the road and stop
// harder; all of them stop from 40 m/s within two seconds on the handbrake.
constexpr HandlingTuning kTunings[] = {
    // grip, lateral, brake, handbrake, coast, fullSteer, bleed, ceiling
    {1.0f, 12.f, 14.f, 22.f, 1.5f, 6.f, 0.8f, 1.6f},  // Realistic
    {1.3f, 17.f, 20.f, 30.f, 1.5f, 5.f, 0.8f, 1.6f},  // SemiArcade
    {1.6f, 24.f, 24.f, 36.f, 1.5f, 4.f, 0.8f, 1.6f},  // Arcade
};

float MoveToward(float value, float goal, float step) {
  if (value < goal) return std::min(goal, value + step);
  return std::max(goal, value - step);
}

}  // namespace

void CarInput::Bind(RecordBinder<CarInput>& b) {
  b.Field("steer", &CarInput::steer)
      .Field("throttle", &CarInput::throttle)
      .Field("brake", &CarInput::brake)
      .Field("handbrake", &CarInput::handbrake);
}

const HandlingTuning& TuningFor(HandlingPreset preset) {
  const auto i = static_cast<std::size_t>(preset);
  return i < std::size(kTunings) ? kTunings[i] : kTunings[0];
}

void Vehicle::Bind(Binder<Vehicle>& b) {
  b.Field("input", &Vehicle::input)
      .Field("topSpeed", &Vehicle::topSpeed)
      .Field("acceleration", &Vehicle::acceleration)
      .Field("steerRate", &Vehicle::steerRate)
      .Method("Speed", &Vehicle::Speed)
      .Method("SpeedKmh", &Vehicle::SpeedKmh)
      .Method("Stop", &Vehicle::Stop)
      .Method("TurnRate", &Vehicle::TurnRate);
}

Rigidbody* Vehicle::Body() const { return gameObject().GetComponent<Rigidbody>(); }

void Vehicle::Awake() {
  if (Body() == nullptr) gameObject().AddComponent<Rigidbody>();
}

const HandlingTuning& Vehicle::Tuning() const {
  const Handling* handling = engine().Service<Handling>();
  return TuningFor(handling != nullptr ? handling->preset : HandlingPreset::Realistic);
}

float Vehicle::TurnRate(float speed) const {
  const HandlingTuning& t = Tuning();
  const float v = std::fabs(speed);
  const float rolling = std::min(1.f, v / t.fullSteerSpeed);
  const float rate = steerRate * t.grip * rolling;
  // Past the grip limit the car would slide wide: the rate that keeps v × rate under it.
  if (v <= 0.f) return 0.f;
  return std::min(rate, t.lateralGrip / v / kRadiansPerDegree);
}

float Vehicle::Speed() const {
  const Rigidbody* body = Body();
  return body != nullptr ? Dot(body->velocity, transform().Forward()) : 0.f;
}

void Vehicle::Stop() {
  if (Rigidbody* body = Body()) {
    body->velocity = {};
    body->angularVelocity = {};
  }
}

void Vehicle::FixedUpdate() {
  Rigidbody* body = Body();
  // A kinematic body belongs to whoever poses it (the replay): the car keeps its hands off.
  if (body == nullptr || body->isKinematic) return;
  const HandlingTuning& t = Tuning();
  const float dt = engine().time().deltaTime();
  const float throttle = std::clamp(input.throttle, 0.f, 1.f);
  const float brake = std::clamp(input.brake, 0.f, 1.f);
  const Vec3 forward = transform().Forward();

  // Speed comes from the body, so a push (a speed pad's force) carries over between steps.
  float v = Dot(body->velocity, forward);
  if (input.handbrake) {
    v = MoveToward(v, 0.f, t.handbrakeDecel * dt);
  } else {
    if (throttle > 0.f && v < topSpeed) v = std::min(topSpeed, v + acceleration * throttle * dt);
    if (brake > 0.f) {
      v = MoveToward(v, 0.f, t.brakeDecel * brake * dt);
    } else if (throttle <= 0.f) {
      v = MoveToward(v, 0.f, t.coastDecel * dt);
    }
  }
  if (v > topSpeed) {
    v = std::min(v, topSpeed * t.boostCeiling);
    v -= (v - topSpeed) * std::min(1.f, t.overspeedBleed * dt);
  }

  const float steer = std::clamp(input.steer, -1.f, 1.f);
  const float yaw = TurnRate(v) * steer * (v < 0.f ? -1.f : 1.f);
  body->velocity = forward * v;
  body->angularVelocity = Vec3{0.f, yaw * kRadiansPerDegree, 0.f};
}

}  // namespace tdk::kit
