#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/kit/kit.h"

namespace tdk::kit {

namespace {

constexpr float kRadiansPerDegree = 0.0174532925f;
constexpr float kMsToKmh = 3.6f;
// Below this the car counts as standing (m/s).
constexpr float kStanding = 0.1f;
// Braking this hard above this speed would lock the wheels: anti-lock works (share, m/s).
constexpr float kAbsBrake = 0.5f, kAbsSpeed = 5.f;
// The engine warms toward a temperature set by its revolutions, this share of the gap a second.
constexpr float kAmbientHeat = 20.f, kHeatAtLimit = 120.f, kHeatRate = 0.05f;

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

void DashboardValues::Bind(RecordBinder<DashboardValues>& b) {
  b.Field("speedKmh", &DashboardValues::speedKmh)
      .Field("rpm", &DashboardValues::rpm)
      .Field("maxRpm", &DashboardValues::maxRpm)
      .Field("gear", &DashboardValues::gear)
      .Field("neutral", &DashboardValues::neutral)
      .Field("changingGear", &DashboardValues::changingGear)
      .Field("direction", &DashboardValues::direction)
      .Field("abs", &DashboardValues::abs)
      .Field("esp", &DashboardValues::esp)
      .Field("parkingBrake", &DashboardValues::parkingBrake)
      .Field("headlights", &DashboardValues::headlights)
      .Field("indicators", &DashboardValues::indicators)
      .Field("engineHeat", &DashboardValues::engineHeat)
      .Field("fuel", &DashboardValues::fuel);
}

void WheelState::Bind(RecordBinder<WheelState>& b) {
  b.Field("steer", &WheelState::steer)
      .Field("spin", &WheelState::spin)
      .Field("compression", &WheelState::compression);
}

void KitSettings::Bind(RecordBinder<KitSettings>& b) { b.Field("units", &KitSettings::units); }

const KitSettings& SettingsOf(const Engine& engine) {
  static const KitSettings defaults;
  const KitSettings* registered = engine.Service<KitSettings>();
  return registered != nullptr ? *registered : defaults;
}

void Vehicle::Bind(Binder<Vehicle>& b) {
  b.Field("input", &Vehicle::input)
      .Field("topSpeed", &Vehicle::topSpeed)
      .Field("acceleration", &Vehicle::acceleration)
      .Field("steerRate", &Vehicle::steerRate)
      .Field("gears", &Vehicle::gears)
      .Field("idleRpm", &Vehicle::idleRpm)
      .Field("maxRpm", &Vehicle::maxRpm)
      .Field("shiftTime", &Vehicle::shiftTime)
      .Field("fuelPerSecond", &Vehicle::fuelPerSecond)
      .Field("dashboard", &Vehicle::dashboard)
      .Field("wheels", &Vehicle::wheels)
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

float Vehicle::SteeredRate(float speed) const {
  const HandlingTuning& t = Tuning();
  return steerRate * t.grip * std::min(1.f, std::fabs(speed) / t.fullSteerSpeed);
}

float Vehicle::TurnRate(float speed) const {
  const float v = std::fabs(speed);
  // Past the grip limit the car would slide wide: the rate that keeps v × rate under it.
  if (v <= 0.f) return 0.f;
  return std::min(SteeredRate(v), Tuning().lateralGrip / v / kRadiansPerDegree);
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
  FillDashboard(v, throttle, brake, steer, dt);
  TurnWheels(v, steer, dt);
}

void Vehicle::TurnWheels(float speed, float steer, float dt) {
  constexpr float kWheelRadius = 0.33f, kFullLock = 32.f, kDegreesPerRadian = 57.2957795f;
  const float roll = speed * dt / kWheelRadius * kDegreesPerRadian;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelState& w = wheels[i];
    w.steer = i < 2 ? steer * kFullLock : 0.f;
    w.spin = std::fmod(w.spin + roll + 360.f, 360.f);
  }
}

// A gearbox of `gears` even speed bands: the revolutions climb from idle to the limit across
// each band and drop back at the shift.
void Vehicle::FillDashboard(float speed, float throttle, float brake, float steer, float dt) {
  DashboardValues& d = dashboard;
  const float v = std::fabs(speed);
  const int count = std::max(gears, 1);
  const float band = topSpeed > 0.f ? topSpeed / static_cast<float>(count) : 1.f;
  const int gear = std::clamp(static_cast<int>(v / band), 0, count - 1);
  if (static_cast<float>(gear) != d.gear) shiftLeft_ = shiftTime;
  shiftLeft_ = std::max(0.f, shiftLeft_ - dt);
  const float withinGear = std::clamp(v / band - static_cast<float>(gear), 0.f, 1.f);

  d.speedKmh = v * kMsToKmh;
  d.gear = static_cast<float>(gear);
  d.changingGear = shiftLeft_ > 0.f;
  d.neutral = v < kStanding && throttle <= 0.f;
  d.direction = speed < -kStanding ? -1 : 1;
  d.maxRpm = maxRpm;
  d.rpm = d.neutral ? idleRpm : idleRpm + (maxRpm - idleRpm) * withinGear;
  d.abs = brake >= kAbsBrake && v > kAbsSpeed && !input.handbrake;
  // Stability control holds the car where the tyres' grip, not the wheel, caps the turn.
  d.esp = steer != 0.f && TurnRate(v) < SteeredRate(v);
  d.parkingBrake = input.handbrake;
  const float revs = maxRpm > idleRpm ? (d.rpm - idleRpm) / (maxRpm - idleRpm) : 0.f;
  const float heatGoal = kAmbientHeat + (kHeatAtLimit - kAmbientHeat) * revs;
  d.engineHeat += (heatGoal - d.engineHeat) * std::min(1.f, kHeatRate * dt);
  d.fuel = std::max(0.f, d.fuel - fuelPerSecond * throttle * dt);
}

}  // namespace tdk::kit
