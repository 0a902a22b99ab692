#include "platform/kit/vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace tdk::kit {

namespace {

constexpr float kRadiansPerDegree = 0.0174532925f;
constexpr float kDegreesPerRadian = 57.2957795f;
constexpr float kMsToKmh = 3.6f;
// Height of a car's centre of mass over the road (m).
constexpr float kMassHeight = 0.45f;
// The box of a car that has none of its own, half extents (m).
constexpr Vec3 kDefaultHalf{0.9f, 0.7f, 2.1f};
// Below this the car counts as standing (m/s).
constexpr float kStanding = 0.1f;
// ABS and stability control work only above this speed (m/s).
constexpr float kAidSpeed = 5.f;
// The engine warms toward a temperature set by its revolutions, this share of the gap a second.
constexpr float kAmbientHeat = 20.f, kHeatAtLimit = 120.f, kHeatRate = 0.05f;
// Wheels: sideways in from the box's sides, axles in from its ends, hung this far up inside it.
constexpr float kWheelInset = 0.25f, kAxleInset = 0.75f, kHang = 0.1f;
// Springs per kg of car (N/m) and their damping; the stiffness settles a car 8 cm under load.
constexpr float kStiffness = 30.f, kCompressionDamping = 3.3f, kReboundDamping = 5.5f;
// Tyre friction as a share of the grip the speed plan relies on, so the plan keeps a margin.
constexpr float kTyreMargin = 1.1f;
// The rear tyres hold this much more than the front: a car at the limit runs wide instead of
// spinning, the way a road car is set up.
constexpr float kRearGrip = 1.4f;
// The engine pulls its hardest at this share of the rev range; at idle and at the limit it
// gives this share less. The limiter cuts the pull over the last share of the range.
constexpr float kTorquePeak = 0.55f, kTorqueFalloff = 0.6f, kLimiterBand = 0.02f;
// The gearbox shifts up near the limit and down when the gear below would sit this low.
constexpr float kUpshift = 0.97f, kDownshift = 0.7f;
// The front brakes' share of the braking (1: an even split): the rear keeps grip for the turn,
// so a car braking into a corner does not spin.
constexpr float kFrontBrakes = 1.3f;
// Air drag at top speed, as a share of the engine's full pull.
constexpr float kDragShare = 0.25f;
// Stability control steps in when the yaw rate strays this far from the wheel's (rad/s), and
// brakes one wheel this hard per rad/s of the error (share of full brake).
constexpr float kYawSlack = 0.2f, kYawBrake = 0.5f;

// Wheel rays that skip the car's own body and stand on any solid, static or not. The solids
// under the car are searched for once a substep, not once a wheel.
class WheelRays : public btVehicleRaycaster {
 public:
  WheelRays(const Physics& physics, const GameObject& self) : physics_(physics), self_(self) {}
  // The solids that meet the car's bounds grown by `reach` (the wheels' longest ray).
  void Gather(const btRigidBody& body, float reach) {
    btVector3 low, high;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), low, high);
    const btVector3 grow(reach, reach, reach);
    low -= grow;
    high += grow;
    physics_.SolidsNear({low.x(), low.y(), low.z()}, {high.x(), high.y(), high.z()}, near_);
  }
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    Physics::SolidHit hit;
    if (!physics_.RaycastAmong(near_, {from.x(), from.y(), from.z()}, {to.x(), to.y(), to.z()},
                               &self_, hit)) {
      return nullptr;
    }
    result.m_hitPointInWorld = btVector3(hit.point.x, hit.point.y, hit.point.z);
    result.m_hitNormalInWorld = btVector3(hit.normal.x, hit.normal.y, hit.normal.z);
    result.m_distFraction = hit.fraction;
    return hit.object;  // only tested for a hit: the ground counts as fixed
  }

 private:
  const Physics& physics_;
  const GameObject& self_;
  std::vector<const btCollisionObject*> near_;
};

struct Rays {
  WheelRays rays;
};

}  // namespace

// The Bullet vehicle of a car; a kinematic body (a replay) is left alone. After the last
// substep of a fixed step it has its car read the outcome.
class Chassis : private Rays, public btRaycastVehicle {
 public:
  Chassis(const Physics& physics, btRigidBody& body, const btVehicleTuning& tuning, Vehicle& car)
      : Rays{WheelRays(physics, car.gameObject())},
        btRaycastVehicle(tuning, &body, &rays),
        car_(car) {
    setCoordinateSystem(0, 1, 2);
  }
  void StepsUntilRead(int substeps) { left_ = substeps; }
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (getRigidBody()->isStaticOrKinematicObject()) return;
    rays.Gather(*getRigidBody(), Vehicle::kSuspensionRest + Vehicle::kWheelRadius);
    btRaycastVehicle::updateAction(world, step);
    if (left_ > 0 && --left_ == 0) car_.AfterStep();
  }

 private:
  Vehicle& car_;
  int left_ = 0;
};

void CarInput::Bind(RecordBinder<CarInput>& b) {
  b.Field("steer", &CarInput::steer)
      .Field("throttle", &CarInput::throttle)
      .Field("brake", &CarInput::brake)
      .Field("handbrake", &CarInput::handbrake);
}

void WheelState::Bind(RecordBinder<WheelState>& b) {
  b.Field("steer", &WheelState::steer)
      .Field("spin", &WheelState::spin)
      .Field("compression", &WheelState::compression);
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
      .Field("reverseSpeed", &Vehicle::reverseSpeed)
      .Field("dashboard", &Vehicle::dashboard)
      .Field("wheels", &Vehicle::wheels)
      .Property("handling", &Vehicle::HandlingName)
      .Method("Speed", &Vehicle::Speed)
      .Method("SpeedKmh", &Vehicle::SpeedKmh)
      .Method("Stop", &Vehicle::Stop)
      .Method("Reversing", &Vehicle::Reversing)
      .Method("TurnRate", &Vehicle::TurnRate);
}

Rigidbody* Vehicle::Body() const { return gameObject().GetComponent(body_); }

void Vehicle::Awake() {
  Rigidbody* body = Body();
  if (body == nullptr) body = &gameObject().AddComponent<Rigidbody>();
  body->useGravity = true;
  // Low, as the engine and the floor pan sit, so braking and turning load the wheels, not tip.
  body->centerOfMass = {0.f, kMassHeight - RestHeight(), 0.f};
}

void Vehicle::OnEnable() { chassis_ = nullptr; }  // a copy must not take its original's

void Vehicle::OnDisable() {
  if (Rigidbody* body = Body()) engine().physics().Detach(*body, chassis_);
  chassis_ = nullptr;
}

HandlingPreset Vehicle::Preset() const {
  const Handling* handling = handling_.Get(engine());
  return handling != nullptr ? handling->preset : HandlingPreset::Realistic;
}

const HandlingTuning& Vehicle::Tuning() const { return TuningFor(Preset()); }

std::string Vehicle::HandlingName() const { return HandlingPresetName(Preset()); }

// The car's own box, in its axes: the body the wheels hang under.
void Vehicle::Box(Vec3& center, Vec3& half) const {
  const BoxCollider* box = gameObject().GetComponent(box_);
  const Vec3 scale = transform().localScale;
  center = box != nullptr ? box->center * scale : Vec3{};
  half = box != nullptr ? Vec3{std::fabs(box->size.x * scale.x), std::fabs(box->size.y * scale.y),
                               std::fabs(box->size.z * scale.z)} *
                              0.5f
                        : kDefaultHalf;
}

float Vehicle::Wheelbase() const {
  Vec3 center, half;
  Box(center, half);
  return std::max(0.5f, 2.f * (half.z - kAxleInset));
}

float Vehicle::RestHeight() const {
  Vec3 center, half;
  Box(center, half);
  const float sag = Physics::kGravity / (4.f * kStiffness);
  return half.y - center.y - kHang + kSuspensionRest - sag + kWheelRadius;
}

float Vehicle::TurnRate(float speed) const {
  const float v = std::fabs(speed);
  if (v <= 0.f) return 0.f;
  const float geometry = v * std::tan(kFullLock * kRadiansPerDegree) / Wheelbase();
  const float grip = Tuning().lateralGrip / v;
  return std::min(
      {geometry * kDegreesPerRadian, steerRate * Tuning().grip, grip * kDegreesPerRadian});
}

// The wheel angle for `steer`: full lock at a crawl, less as the speed rises so the car turns
// no faster than `steerRate` and, with steering help, not much past what the tyres hold.
float Vehicle::SteerAngle(float speed, float steer) const {
  const HandlingTuning& t = Tuning();
  const float v = std::max(std::fabs(speed), kStanding);
  float rate = steerRate * t.grip * kRadiansPerDegree;
  if (t.steerOverGrip > 0.f) rate = std::min(rate, t.steerOverGrip * t.lateralGrip / v);
  const float lock = std::min(kFullLock * kRadiansPerDegree, std::atan(rate * Wheelbase() / v));
  return steer * lock;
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
  if (chassis_ != nullptr) {
    for (int i = 0; i < chassis_->getNumWheels(); ++i)
      chassis_->getWheelInfo(i).m_deltaRotation = 0.f;
  }
}

bool Vehicle::TakeChassis(Rigidbody& body) {
  Physics& physics = engine().physics();
  if (physics.IsAttached(body, chassis_)) return true;
  chassis_ = nullptr;
  btRigidBody* rigid = physics.BulletOf(body);
  if (rigid == nullptr) return false;
  Vec3 center, half;
  Box(center, half);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = kStiffness;
  tuning.m_suspensionCompression = kCompressionDamping;
  tuning.m_suspensionDamping = kReboundDamping;
  tuning.m_maxSuspensionTravelCm = kSuspensionRest * 100.f;
  tuning.m_maxSuspensionForce = body.mass * Physics::kGravity * 4.f;
  auto made = std::make_unique<Chassis>(physics, *rigid, tuning, *this);
  for (int i = 0; i < 4; ++i) {
    const float side = i % 2 == 0 ? -1.f : 1.f;
    const float end = i < 2 ? 1.f : -1.f;
    const Vec3 mass = body.centerOfMass;
    const btVector3 at(center.x + side * (half.x - kWheelInset) - mass.x,
                       center.y - half.y + kHang - mass.y,
                       center.z + end * (half.z - kAxleInset) - mass.z);
    made->addWheel(at, btVector3(0.f, -1.f, 0.f), btVector3(-1.f, 0.f, 0.f), kSuspensionRest,
                   kWheelRadius, tuning, i < 2);
  }
  chassis_ = static_cast<Chassis*>(physics.Attach(body, std::move(made)));
  return chassis_ != nullptr;
}

void Vehicle::ReadWheels() {
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const btWheelInfo& info = chassis_->getWheelInfo(static_cast<int>(i));
    WheelState& w = wheels[i];
    w.steer = info.m_steering * kDegreesPerRadian;
    // In 0..360: a tiny negative turn plus 360 rounds to 360 itself.
    const float spin = std::fmod(info.m_rotation * kDegreesPerRadian, 360.f);
    w.spin = spin < 0.f ? spin + 360.f : spin;
    if (w.spin >= 360.f) w.spin = 0.f;
    w.compression =
        info.m_raycastInfo.m_isInContact
            ? std::max(0.f, info.getSuspensionRestLength() - info.m_raycastInfo.m_suspensionLength)
            : 0.f;
  }
}

// An automatic gearbox of `gears` even speed bands and an engine whose pull follows its torque
// curve: `acceleration` at the torque peak, cut by the limiter at `maxRpm` and during a shift.
float Vehicle::BandTop(int gear) const {
  return std::max(topSpeed, 1.f) * static_cast<float>(gear + 1) /
         static_cast<float>(std::max(gears, 1));
}

float Vehicle::Revs(float speed) const {
  return std::max(idleRpm, maxRpm * std::fabs(speed) / BandTop(gear_));
}

float Vehicle::DriveForce(float speed, float throttle, float dt) {
  const int count = std::max(gears, 1);
  const float v = std::fabs(speed);
  gear_ = std::clamp(gear_, 0, count - 1);
  const int before = gear_;
  if (gear_ < count - 1 && v >= BandTop(gear_) * kUpshift && throttle > 0.f) ++gear_;
  while (gear_ > 0 && v < BandTop(gear_ - 1) * kDownshift) --gear_;
  if (gear_ != before) shiftLeft_ = shiftTime;
  shiftLeft_ = std::max(0.f, shiftLeft_ - dt);
  const float revs = Revs(speed);
  if (shiftLeft_ > 0.f || throttle <= 0.f || maxRpm <= 0.f) return 0.f;
  const float u = revs / maxRpm;
  const float torque = 1.f - kTorqueFalloff * (u - kTorquePeak) * (u - kTorquePeak);
  const float limiter = std::clamp((1.f - u) / kLimiterBand, 0.f, 1.f);
  return Body()->mass * acceleration * throttle * torque * limiter;
}

// Reverse is one low gear, pulling as first does until `reverseSpeed`.
float Vehicle::ReverseForce(float speed, float throttle) {
  gear_ = 0;
  shiftLeft_ = 0.f;
  const float room = reverseSpeed > 0.f ? (reverseSpeed + speed) / reverseSpeed : 0.f;
  return Body()->mass * acceleration * throttle * std::clamp(room / kLimiterBand, 0.f, 1.f);
}

// Stability control: when the car yaws faster or slower than the wheel asks, one wheel brakes
// to turn it back (the outer front against a spin, the inner rear against a slide wide).
bool Vehicle::StabilityControl(float speed, float steerAngle, float brakes[4]) {
  if (speed < kAidSpeed) return false;
  const float wanted = speed * std::tan(steerAngle) / Wheelbase();  // rad/s, + to the right
  const float yaw = Dot(Body()->angularVelocity, transform().Up());
  const float error = yaw - wanted;
  if (std::fabs(error) <= kYawSlack) return false;
  const float share = std::min(1.f, (std::fabs(error) - kYawSlack) * kYawBrake);
  // Too much yaw to the right is checked by the left front wheel, too little by the right rear.
  const bool spin = (error > 0.f) == (wanted >= 0.f) && std::fabs(yaw) > std::fabs(wanted);
  const bool right = error > 0.f;
  const int wheel = spin ? (right ? 0 : 1) : (right ? 2 : 3);
  brakes[wheel] = std::max(brakes[wheel], share);
  return true;
}

void Vehicle::FixedUpdate() {
  Rigidbody* body = Body();
  // A kinematic body belongs to whoever poses it (the replay): the car keeps its hands off.
  if (body == nullptr || body->isKinematic) return;
  // A car model with no solid box has nothing to drive, but turns its front wheels as steered.
  if (!TakeChassis(*body)) {
    const float lock = std::clamp(input.steer, -1.f, 1.f) * kFullLock;
    for (std::size_t i = 0; i < wheels.size(); ++i) wheels[i].steer = i < 2 ? lock : 0.f;
    return;
  }
  const HandlingTuning& t = Tuning();
  const float dt = engine().time().deltaTime();
  const float substep = dt / static_cast<float>(Physics::kSubsteps);
  const float speed = Speed();
  const float mass = body->mass;
  // The brake pedal wins over the gas (a held gas pedal must not fight it). Held at a
  // standstill it engages reverse, where it drives backwards and the gas brakes; the gas at a
  // standstill takes reverse out again.
  float gas = input.handbrake ? 0.f : std::clamp(input.throttle, 0.f, 1.f);
  const float pedal = input.handbrake ? 0.f : std::clamp(input.brake, 0.f, 1.f);
  if (pedal > 0.f) gas = 0.f;
  const bool standing = std::fabs(speed) < kStanding;
  if (standing && pedal > 0.f) reversing_ = true;
  if (standing && gas > 0.f) reversing_ = false;
  const float throttle = reversing_ ? pedal : gas;
  const float brake = reversing_ ? gas : pedal;

  const float drive = reversing_ ? -ReverseForce(speed, throttle) : DriveForce(speed, throttle, dt);
  const float steerAngle = SteerAngle(speed, std::clamp(input.steer, -1.f, 1.f));
  // Brakes as shares of full brake per wheel. The tyres hold braking and turning together: the
  // anti-lock brakes leave them the grip the turn asks for, so a car braking in a bend steers.
  float brakes[4] = {brake, brake, brake, brake};
  dashboard.abs = false;
  const float tyres = t.lateralGrip * kTyreMargin;
  const float turning =
      std::min(tyres, speed * speed * std::fabs(std::tan(steerAngle)) / Wheelbase());
  const float room = std::sqrt(tyres * tyres - turning * turning);
  if (brake * t.brakeDecel > room && std::fabs(speed) > kAidSpeed) {
    for (float& b : brakes) b = room / t.brakeDecel;
    dashboard.abs = true;
  }
  dashboard.esp = StabilityControl(speed, steerAngle, brakes);
  const float wheelImpulse = mass * substep / 4.f;  // per m/s² of the car's deceleration
  for (int i = 0; i < 4; ++i) {
    btWheelInfo& info = chassis_->getWheelInfo(i);
    info.m_frictionSlip = tyres * (i < 2 ? 1.f : kRearGrip) / Physics::kGravity;
    info.m_rollInfluence = t.rollInfluence;
    chassis_->setSteeringValue(i < 2 ? steerAngle : 0.f, i);
    chassis_->applyEngineForce(drive / 4.f, i);
    float decel = brakes[i] * t.brakeDecel * (i < 2 ? kFrontBrakes : 2.f - kFrontBrakes);
    if (input.handbrake) decel = t.handbrakeDecel;
    if (throttle <= 0.f && decel <= 0.f) decel = t.coastDecel;
    chassis_->setBrake(decel * wheelImpulse, i);
  }
  // Air drag: the engine's pull at the limit outruns it up to topSpeed. A push past it is held
  // under the ceiling and bled off, so a pad's kick does not leave the car unsteerable.
  if (topSpeed > 0.f) {
    const Vec3 velocity = body->velocity;
    const float drag = mass * acceleration * kDragShare / (topSpeed * topSpeed);
    body->AddForce(velocity * (-drag * velocity.Length()));
    const Vec3 forward = transform().Forward();
    const float ceiling = topSpeed * t.boostCeiling;
    if (speed > ceiling) body->velocity = velocity - forward * (speed - ceiling);
    if (speed > topSpeed)
      body->AddForce(forward * (-mass * t.overspeedBleed * (std::min(speed, ceiling) - topSpeed)));
  }
  throttle_ = throttle;
  chassis_->StepsUntilRead(Physics::kSubsteps);
}

void Vehicle::AfterStep() {
  ReadWheels();
  DashboardValues& d = dashboard;
  const float dt = engine().time().deltaTime();
  const float throttle = throttle_;
  // The body as Bullet left it: the engine reads it back only once every substep is done.
  const btRigidBody& rigid = *chassis_->getRigidBody();
  const float speed =
      rigid.getWorldTransform().getBasis().getColumn(2).dot(rigid.getLinearVelocity());
  const float v = std::fabs(speed);
  d.speedKmh = v * kMsToKmh;
  d.gear = static_cast<float>(gear_);
  d.changingGear = shiftLeft_ > 0.f;
  d.neutral = v < kStanding && throttle <= 0.f;
  d.direction = reversing_ ? -1 : 1;
  d.maxRpm = maxRpm;
  d.rpm = d.neutral
              ? idleRpm
              : std::min(Revs(speed), maxRpm);  // pushed past the limit, the needle stays on it
  d.parkingBrake = input.handbrake;
  const float revs =
      maxRpm > idleRpm ? std::clamp((d.rpm - idleRpm) / (maxRpm - idleRpm), 0.f, 1.f) : 0.f;
  const float heatGoal = kAmbientHeat + (kHeatAtLimit - kAmbientHeat) * revs;
  d.engineHeat += (heatGoal - d.engineHeat) * std::min(1.f, kHeatRate * dt);
  d.fuel = std::max(0.f, d.fuel - fuelPerSecond * throttle * dt);
}

}  // namespace tdk::kit
