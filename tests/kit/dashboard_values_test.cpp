// The values a car's instruments read, as the car fills them from its drivetrain, and
// the dashboard inputs that carry the player car's values and the replay mode to a canvas.

#include <gtest/gtest.h>

#include <set>

#include "tests/kit/kit_world.h"

namespace tdk::test {
namespace {

class DashboardValues : public KitWorld {
 protected:
  // The car on the lower straight, and a canvas with the inputs and a replay recorder.
  void Build(bool player) {
    AddScene("Plain", [this, player](Scene& s) {
      GameObject& car = MakeCar(s);
      if (player) car.SetTag(names.playerCarTag);
      vehicle = car.GetComponent<kit::Vehicle>();
      GameObject& canvas = s.CreateObject("VHK_Canvas");
      inputs = &canvas.AddComponent<kit::DashboardInputs>();
      recorder = &canvas.AddComponent<kit::ReplayRecorder>();
    });
    Start("Plain");
  }

  kit::Vehicle* vehicle = nullptr;
  kit::DashboardInputs* inputs = nullptr;
  kit::ReplayRecorder* recorder = nullptr;
};

TEST_F(DashboardValues, AcceleratingClimbsThroughTheGearsWithRevsInRange) {
  Build(true);
  const kit::DashboardValues& d = vehicle->dashboard;
  Frames(5, kStep);
  EXPECT_TRUE(d.neutral);  // standing with no throttle
  EXPECT_FLOAT_EQ(d.rpm, vehicle->idleRpm);

  vehicle->input.throttle = 1.f;
  std::set<int> gears;
  int shiftSteps = 0;
  float lastGear = 0.f;
  for (int step = 0; step < 50 * 8; ++step) {  // 8 s: 0 to 40 m/s at about 8 m/s², and shifts
    Frames(1, kStep);
    EXPECT_FALSE(d.neutral);
    EXPECT_GE(d.rpm, vehicle->idleRpm);
    EXPECT_LE(d.rpm, vehicle->maxRpm);
    EXPECT_NEAR(d.speedKmh, vehicle->Speed() * 3.6f, 1e-3f);
    EXPECT_GE(d.gear, lastGear);  // never a downshift while speeding up
    lastGear = d.gear;
    gears.insert(static_cast<int>(d.gear));
    if (d.changingGear) ++shiftSteps;
  }
  EXPECT_EQ(gears, (std::set<int>{0, 1, 2, 3, 4}));
  // Four upshifts of a quarter of a second each, 12 steps apiece (the first step of one
  // counts down at once).
  EXPECT_EQ(shiftSteps, 4 * 12);
  EXPECT_EQ(d.direction, 1);
  EXPECT_GE(d.rpm, d.maxRpm * 0.97f);  // flat out in top gear: at the limit
  EXPECT_LT(d.fuel, kit::DashboardValues{}.fuel);

  // The inputs on the canvas carry the player car's values.
  EXPECT_EQ(inputs->vehicle.get(), vehicle);
  EXPECT_FLOAT_EQ(inputs->values.speedKmh, d.speedKmh);
  EXPECT_EQ(inputs->values.gear, 4.f);
}

TEST_F(DashboardValues, BrakesAndTheWheelLightTheirLamps) {
  Build(true);
  const kit::DashboardValues& d = vehicle->dashboard;
  vehicle->input.throttle = 1.f;
  Frames(50 * 3, kStep);  // 24 m/s
  EXPECT_FALSE(d.abs);
  vehicle->input.steer = 1.f;  // full lock at speed: past the tyres' grip
  Frames(1, kStep);
  EXPECT_TRUE(d.esp);
  vehicle->input = {};
  vehicle->input.brake = 1.f;
  Frames(1, kStep);
  EXPECT_FALSE(d.esp);
  EXPECT_TRUE(d.abs);
  vehicle->input = {};
  vehicle->input.handbrake = true;
  Frames(1, kStep);
  EXPECT_TRUE(d.parkingBrake);
  EXPECT_FALSE(d.abs);
  // The switches are the driver's: the car leaves them as set.
  vehicle->dashboard.headlights = true;
  vehicle->dashboard.indicators = kit::IndicatorState::Left;
  Frames(5, kStep);
  EXPECT_TRUE(d.headlights);
  EXPECT_EQ(d.indicators, kit::IndicatorState::Left);
}

TEST_F(DashboardValues, InputsReadTheReplayModeAndWaitForAPlayerCar) {
  Build(false);
  vehicle->input.throttle = 1.f;
  Frames(10, kStep);
  EXPECT_FALSE(inputs->vehicle);  // no car is the player's yet
  EXPECT_EQ(inputs->values.speedKmh, 0.f);
  EXPECT_EQ(inputs->replayMode, kit::ReplayMode::Neutral);
  vehicle->gameObject().SetTag(names.playerCarTag);
  recorder->ToggleRecording();
  Frames(16, kStep);  // the next search, at most 15 frames on
  EXPECT_EQ(inputs->vehicle.get(), vehicle);
  EXPECT_GT(inputs->values.speedKmh, 0.f);
  EXPECT_EQ(inputs->replayMode, kit::ReplayMode::Recording);
  recorder->TogglePlayback();
  Frames(1, kStep);
  EXPECT_EQ(inputs->replayMode, kit::ReplayMode::Playing);
}

}  // namespace
}  // namespace tdk::test
