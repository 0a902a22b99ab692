#pragma once
// The motion model behind Vehicle is the kit's own business: nothing here exposes it.

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/kit/car_input.h"
#include "platform/kit/dashboard_values.h"
#include "platform/kit/handling.h"

namespace tdk::kit {

/// One wheel as drawn and replayed, in the order front left, front right, rear left, rear right.
struct WheelState {
  float steer = 0.f;        ///< degrees the wheel is turned about the car's up axis (+ right)
  float spin = 0.f;         ///< degrees the wheel has rolled about its axle, wrapped to 0–360
  float compression = 0.f;  ///< metres the suspension is pushed in from its rest length
  /// Its fields for reflection, by these names.
  static void Bind(RecordBinder<WheelState>& b);
};

class Chassis;

/// A drivable car: a Bullet raycast vehicle on the object's Rigidbody, its body the object's
/// BoxCollider, with four wheels hung under that box. Obeys `input` every fixed step; needs
/// ground (a solid box) under its wheels.
class Vehicle : public Behaviour<Vehicle> {
 public:
  static constexpr std::string_view kTypeName = "Vehicle";
  static void Bind(Binder<Vehicle>& b);
  CarInput input;                    ///< what the driver asks for
  float topSpeed = 40.f;             ///< m/s the car can reach
  float acceleration = 8.f;          ///< m/s² at full throttle
  float steerRate = 90.f;            ///< most degrees per second the steering turns the car
  int gears = 5;                     ///< forward gears, sharing the speed range evenly
  float idleRpm = 800.f;             ///< revolutions at rest and at the bottom of each gear
  float maxRpm = 7000.f;             ///< revolutions at the top of each gear
  float shiftTime = 0.25f;           ///< seconds a gear change takes
  float fuelPerSecond = 0.02f;       ///< litres burnt a second at full throttle
  float reverseSpeed = 8.f;          ///< m/s the car can reach in reverse
  DashboardValues dashboard;         ///< what the instruments read
  std::array<WheelState, 4> wheels;  ///< the wheels as they stand after the last fixed step
  /// Current speed along the car's forward axis, m/s.
  float Speed() const;
  /// Current speed in km/h.
  float SpeedKmh() const { return Speed() * 3.6f; }
  /// Stops the car dead (velocity zero); a car in reverse stays in it.
  void Stop();
  /// The gearbox is in reverse: the brake drives the car backwards and the gas brakes.
  bool Reversing() const { return reversing_; }
  /// The handling in force: the engine's Handling service, Realistic when there is none.
  const HandlingTuning& Tuning() const;
  /// The name of the handling preset in force (the driver's `handling` field).
  std::string HandlingName() const;
  /// Yaw rate the car can hold at full lock at `speed` m/s, degrees per second: the steering
  /// geometry at low speed, `steerRate`, then the tyres' grip.
  float TurnRate(float speed) const;
  /// Height of the object's origin over level ground with the car standing on it, m: where to
  /// place a car above the road.
  float RestHeight() const;
  /// Gives the object a Rigidbody when it has none, under gravity.
  void Awake() override;
  /// Takes up its chassis afresh.
  void OnEnable() override;
  /// Takes its chassis out of the world.
  void OnDisable() override;
  /// Obeys `input`: engine, gearbox, brakes and steering for the physics step to apply; the
  /// wheels and the dashboard are read at the end of that step.
  void FixedUpdate() override;

  /// Radius of each wheel, m.
  static constexpr float kWheelRadius = 0.35f;
  /// Suspension length at rest (no load), m.
  static constexpr float kSuspensionRest = 0.3f;
  /// Steering angle at full lock, degrees.
  static constexpr float kFullLock = 32.f;

 private:
  HandlingPreset Preset() const;
  Rigidbody* Body() const;
  bool TakeChassis(Rigidbody& body);
  void Box(Vec3& center, Vec3& half) const;
  float Wheelbase() const;
  float SteerAngle(float speed, float steer) const;
  float DriveForce(float speed, float throttle, float dt);
  float ReverseForce(float speed, float throttle);
  bool StabilityControl(float speed, float steerAngle, float brakes[4]);
  float BandTop(int gear) const;
  float Revs(float speed) const;
  void ReadWheels();
  friend class Chassis;
  void AfterStep();             // the step's outcome: the wheels and the instruments
  Chassis* chassis_ = nullptr;  // attached to the body's Bullet side by the physics world
  float throttle_ = 0.f;        // as obeyed in the step under way
  int gear_ = 0;
  bool reversing_ = false;
  float shiftLeft_ = 0.f;  // seconds of the gear change under way
  // The car's own body and box, looked up again only when gone (or copied from another car).
  mutable Ref<Rigidbody> body_;
  mutable Ref<BoxCollider> box_;
  mutable ServiceRef<Handling> handling_;
};

}  // namespace tdk::kit
