/*
 * Drives cars through small scenes and checks that the route drivers, the player's controls and
 * the vehicle's own physics move them as their settings say. Each test gives AddScene a builder,
 * calls Start and then advances time with Frames in steps of kStep, 50 to the second. Drivers and
 * tests both act on a car through the input of its Vehicle, and the results are read from its
 * speed, heading, position, dashboard or the gates it passed. Pointers filled in by a builder are
 * used only after Start. Tests that need a new world for each case empty the scene list first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/kit/kit_world.h"

namespace tdk::test {
namespace {

using kit::HandlingPreset;

// Fixture for all the tests here; it adds only the expected order of gates to the shared kit
// world.
class Driving : public KitWorld {
 protected:
  // Gates in the order a car must pass them, from gate 0, for `count` gates.
  std::vector<int> InOrder(int count) const {
    std::vector<int> out;
    // The remainder wraps the count round the loop: for waypointCount + 1 gates the list runs
    // through all of them and ends with gate 0 again, which is one full lap.
    for (int i = 0; i < count; ++i) out.push_back(i % waypointCount);
    return out;
  }
};

TEST_F(Driving, RouteDriversLapTheLoopThroughEveryGateInOrder) {
  enum class Who { Ai, Autopilot };
  for (const Who who : {Who::Ai, Who::Autopilot}) {
    SCOPED_TRACE(who == Who::Ai ? "AiDriver" : "PlayerDriver autopilot");
    // Empties the list so that the builder of this pass is the only scene named Track. The
    // pointers from the pass before are not used again.
    scenes = {};
    GateLog* gates = nullptr;
    AddScene("Track", [&](Scene& s) {
      MakeTrack(s);
      GameObject& car = MakeCar(s);
      gates = car.GetComponent<GateLog>();
      if (who == Who::Ai) {
        car.AddComponent<kit::AiDriver>().cruiseSpeed = 24.f;
      } else {
        auto& player = car.AddComponent<kit::PlayerDriver>();
        player.autopilot = true;
        player.cruiseSpeed = 24.f;
      }
    });
    Start("Track");
    // At a steady 24 m/s a lap would take about 19 s, so a minute leaves ample time for the start
    // and the slower turns.
    Frames(60 * 50, kStep);  // a minute: a lap is about 460 m
    // One gate more than the loop has: the car must have come back to gate 0.
    ASSERT_GE(gates->gates.size(), static_cast<std::size_t>(waypointCount + 1));
    // The whole log is compared, including gates past the first lap, so a gate skipped or counted
    // twice anywhere fails.
    EXPECT_EQ(gates->gates, InOrder(static_cast<int>(gates->gates.size())));
  }
}

TEST_F(Driving, OnAnOpenRouteTheAiPullsUpPastTheLastWaypoint) {
  GateLog* gates = nullptr;
  kit::Vehicle* vehicle = nullptr;
  AddScene("Track", [&](Scene& s) {
    MakeTrack(s);
    GameObject& car = MakeCar(s);
    gates = car.GetComponent<GateLog>();
    vehicle = car.GetComponent<kit::Vehicle>();
    auto& ai = car.AddComponent<kit::AiDriver>();
    ai.cruiseSpeed = 24.f;
    ai.loop = false;
  });
  Start("Track");
  Frames(60 * 50, kStep);
  // The check on the last gate needs at least one entry, since back() on an empty vector is
  // undefined.
  ASSERT_FALSE(gates->gates.empty());
  // It rolls on a little past the last waypoint (here across gate 0 again) and stops there.
  EXPECT_LE(gates->gates.size(), static_cast<std::size_t>(waypointCount + 1))
      << "it does not start a second lap";
  // A second lap would lead from gate 0 on to gate 1, so gate 1 must not be the last one passed.
  EXPECT_NE(gates->gates.back(), 1);
  EXPECT_NEAR(vehicle->Speed(), 0.f, 0.1f);
}

TEST_F(Driving, HigherCruiseSpeedLapsSooner) {
  // Starts at infinity so that the first lap has nothing to beat; after that each lap must be
  // shorter than the one before, which needs the speeds in rising order.
  float previous = INFINITY;
  // Up to 28 m/s: on 120 m straights a faster cruise gains nothing, the brakes give it back.
  for (const float cruise : {10.f, 16.f, 22.f, 28.f}) {
    SCOPED_TRACE(cruise);
    scenes = {};
    GateLog* gates = nullptr;
    AddScene("Track", [&](Scene& s) {
      MakeTrack(s);
      GameObject& car = MakeCar(s);
      // Well above the fastest cruise of 28 m/s, so the cruise speed is what limits the lap and
      // not the car.
      car.GetComponent<kit::Vehicle>()->topSpeed = 40.f;
      car.AddComponent<kit::AiDriver>().cruiseSpeed = cruise;
      gates = car.GetComponent<GateLog>();
    });
    Start("Track");
    // The slowest case sets the length: 460 m at 10 m/s is 46 s for the lap alone, and the way to
    // the first gate comes on top.
    Frames(90 * 50, kStep);
    ASSERT_GE(gates->gates.size(), static_cast<std::size_t>(waypointCount + 1)) << "no lap";
    // From the first pass of gate 0 to the second one, so the start from a standstill up to that
    // gate is left out.
    const float lap = gates->times[static_cast<std::size_t>(waypointCount)] - gates->times[0];
    EXPECT_LT(lap, previous);
    previous = lap;
  }
}

TEST_F(Driving, SpeedPlanSlowsForTheTurns) {
  // On the straights the car reaches its cruise speed; in the 35 m turns the grip holds less.
  GameObject* car = nullptr;
  AddScene("Track", [&](Scene& s) {
    MakeTrack(s);
    car = &MakeCar(s);
    car->AddComponent<kit::AiDriver>().cruiseSpeed = 30.f;
  });
  Start("Track");
  // One keeps the highest speed seen on the straights and the other the lowest in the turns, so
  // they start at the opposite ends.
  float straight = 0.f;
  float turn = INFINITY;
  for (int i = 0; i < 40 * 50; ++i) {
    Frames(1, kStep);
    const Vec3 p = car->transform().Position();
    const float speed = car->GetComponent<kit::Vehicle>()->Speed();
    // The straights are 120 m long, so this takes in only places beyond x = 80 or -80. The turns
    // reach 35 m past the ends of the straights, to 95, which leaves their outermost part.
    if (std::fabs(p.x) > kStraight * 0.5f + 20.f) turn = std::min(turn, speed);
    // Only the middle 20 m of each straight counts, away from the braking and the pulling away at
    // its ends.
    if (std::fabs(p.x) < 10.f) straight = std::max(straight, speed);
  }
  EXPECT_GT(straight, 27.f);
  // sqrt(lateral grip × radius) with realistic grip: about 20 m/s.
  EXPECT_LT(turn, 22.f);
  // The lower bound catches a plan that crawls: 12 m/s on a 35 m radius uses only about 4 m/s² of
  // grip.
  EXPECT_GT(turn, 12.f);
}

TEST_F(Driving, HandbrakeHeldStopsAMovingCarWithinSeconds) {
  struct Case {
    HandlingPreset preset;
    float within;  // seconds
  };
  // Keeps the first case's time for the second to beat, so Realistic has to stay first in the
  // list.
  float realistic = 0.f;
  for (const Case c :
       {Case{HandlingPreset::Realistic, 2.5f}, Case{HandlingPreset::SemiArcade, 2.f}}) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    scenes = {};
    kit::Vehicle* car = nullptr;
    AddScene("Track", [&](Scene& s) { car = MakeCar(s, "Car", {}).GetComponent<kit::Vehicle>(); });
    Start("Track");
    UsePreset(c.preset);
    car->input.throttle = 1.f;
    Frames(10 * 50, kStep);
    // The stopping times mean something only from the full top speed, so a car that is still
    // gaining ends the test here.
    ASSERT_NEAR(car->Speed(), car->topSpeed, 1.f);
    car->input.handbrake = true;  // the gas stays down: the handbrake wins
    int steps = 0;
    // The cap of 500 steps is 10 s: a car that never stops fails the time check instead of hanging
    // the test.
    while (car->Speed() > 0.f && steps < 500) {
      Frames(1, kStep);
      ++steps;
    }
    const float seconds = static_cast<float>(steps) * kStep;
    EXPECT_LE(seconds, c.within);
    if (c.preset == HandlingPreset::Realistic) {
      realistic = seconds;
    } else {
      EXPECT_LT(seconds, realistic);
    }
    const Vec3 stopped = car->transform().Position();
    // Another second with the gas still down: the handbrake must hold the car as well as stop it.
    Frames(50, kStep);
    EXPECT_LT((car->transform().Position() - stopped).Length(), 0.1f) << "held";
    EXPECT_LT(std::fabs(car->Speed()), 0.01f);
  }
}

TEST_F(Driving, SemiArcadeTurnsTighterThanRealisticAtTheSameInput) {
  // Each preset has to turn further than the one before it, so the list runs from the least to the
  // most agile.
  float previous = 0.f;
  for (const HandlingPreset preset :
       {HandlingPreset::Realistic, HandlingPreset::SemiArcade, HandlingPreset::Arcade}) {
    SCOPED_TRACE(static_cast<int>(preset));
    scenes = {};
    GameObject* car = nullptr;
    AddScene("Track", [&](Scene& s) { car = &MakeCar(s, "Car", {}); });
    Start("Track");
    UsePreset(preset);
    auto* vehicle = car->GetComponent<kit::Vehicle>();
    // All presets are brought to the same 25 m/s before the wheel turns, so the difference in
    // heading comes from the steering alone.
    vehicle->topSpeed = 25.f;
    vehicle->input.throttle = 1.f;
    Frames(6 * 50, kStep);
    ASSERT_NEAR(vehicle->Speed(), 25.f, 0.5f);
    const float before = Heading(*car);
    vehicle->input.steer = 1.f;
    Frames(25, kStep);  // half a second at full lock
    float turned = Heading(*car) - before;
    // A heading can wrap during the turn: from 350 to 10 degrees the difference is -340, and
    // adding 360 gives the 20 really turned.
    if (turned < 0.f) turned += 360.f;
    EXPECT_GT(turned, previous);
    previous = turned;
  }
}

TEST_F(Driving, StandingCarDoesNotTurnAtFullLock) {
  GameObject* car = nullptr;
  AddScene("Track", [&](Scene& s) { car = &MakeCar(s, "Car", {}); });
  Start("Track");
  // Only the wheel is turned, with no gas: without speed there is nothing to steer.
  car->GetComponent<kit::Vehicle>()->input.steer = 1.f;
  const float before = Heading(*car);
  Frames(50, kStep);
  EXPECT_NEAR(Heading(*car), before, 1e-3f);
  // The car was placed at the origin, so the length of its position is the distance it has crept.
  EXPECT_LT(car->transform().Position().Length(), 1e-3f);
}

// No frames run after Start: the test places the car itself and calls Follow and Recover directly,
// so each check depends only on the position and velocity given here.
TEST_F(Driving, AWaypointCountsOnlyOnTheRoadAndACarThatMissesItIsPutBack) {
  GameObject* track = nullptr;
  kit::Vehicle* car = nullptr;
  AddScene("Track", [&](Scene& s) {
    track = &MakeTrack(s);
    car = MakeCar(s).GetComponent<kit::Vehicle>();
  });
  Start("Track");
  kit::Route route;
  route.Build(*track);
  constexpr float kRoad = 10.f;  // m wide, as the gates
  // The lower straight's waypoints stand at x = -60, -40 … on z = -35; the car runs along +x.
  struct Case {
    const char* name;
    float across;  // m off the centre line
    int next;      // the goal once it is past the waypoint at x = -40
  };
  for (const Case c : {Case{"on the road", 2.f, 2}, Case{"at the gate's end", 7.5f, 2},
                       Case{"beside the road", 12.f, 0}}) {
    SCOPED_TRACE(c.name);
    // A new progress for each case, so that no goal is carried over from the case before.
    kit::RouteProgress progress;
    car->transform().SetPosition({-66.f, 0.f, -kRadius + c.across});
    ASSERT_FALSE(kit::Follow(route, progress, *car, kRoad, true));
    // At x = -66 the car is still short of the first waypoint at -60, so that one is its goal.
    ASSERT_EQ(progress.next, 0);
    // Metre by metre up to x = -31, past the waypoints at -60 and -40 but short of the one at -20.
    // On the road both count and the goal becomes 2; at 12 m off neither does and it stays 0.
    for (float x = -66.f; x < -30.f; x += 1.f) {
      car->transform().SetPosition({x, 0.f, -kRadius + c.across});
      kit::Follow(route, progress, *car, kRoad, true);
    }
    EXPECT_EQ(progress.next, c.next);
  }
  // Off the road it keeps moving, facing along it, so it is neither stuck nor turned round;
  // after 15 s without reaching its waypoint it is put back on the one before.
  kit::RouteProgress progress;
  car->transform().SetPosition({-50.f, 0.f, -kRadius - 12.f});
  kit::Follow(route, progress, *car, kRoad, true);
  // Remembered because being put back must not change the goal: the car has to drive to the same
  // waypoint again.
  const int missed = progress.next;
  float seconds = 0.f;
  bool putBack = false;
  // The limit of 20 s lies above the 15 expected, so a put-back that never comes ends the loop and
  // fails the check after it.
  while (!putBack && seconds < 20.f) {
    // Nothing moves the car here, so the velocity alone tells that it is going along the road. A
    // car that stood still would be put back sooner, as the player's car against a wall is.
    car->gameObject().GetComponent<Rigidbody>()->velocity = {10.f, 0.f, 0.f};
    kit::Follow(route, progress, *car, kRoad, true);
    putBack = kit::Recover(route, progress, *car, kStep);
    seconds += kStep;
  }
  EXPECT_TRUE(putBack);
  // The tolerance is two and a half steps of 0.02 s.
  EXPECT_NEAR(seconds, 15.f, 0.05f);
  EXPECT_EQ(progress.next, missed);
  EXPECT_NEAR(car->transform().Position().z, -kRadius, 0.01f) << "on the road";
}

TEST_F(Driving, AiDriverWritesTheInputOnlyWhileEnabled) {
  GameObject* car = nullptr;
  AddScene("Track", [&](Scene& s) {
    MakeTrack(s);
    car = &MakeCar(s);
    car->AddComponent<kit::AiDriver>().SetEnabled(false);  // as on the grid before the start
  });
  Start("Track");
  auto* vehicle = car->GetComponent<kit::Vehicle>();
  const Vec3 grid = car->transform().Position();
  Frames(50, kStep);
  // With the driver disabled nothing writes the input, so the throttle keeps its starting value
  // and the car stays put.
  EXPECT_EQ(vehicle->input.throttle, 0.f);
  EXPECT_LT((car->transform().Position() - grid).Length(), 1e-3f);
  // Enabled in the middle of the run, as at a start signal: within a second it must have given gas
  // and got the car moving.
  car->GetComponent<kit::AiDriver>()->SetEnabled(true);
  Frames(50, kStep);
  EXPECT_GT(vehicle->input.throttle, 0.f);
  EXPECT_GT(vehicle->Speed(), 5.f);
}

TEST_F(Driving, CarReachesItsTopSpeedAndPullsWithItsAcceleration) {
  struct Case {
    float topSpeed;
    float acceleration;
  };
  for (const Case c : {Case{40.f, 8.f}, Case{25.f, 5.f}, Case{55.f, 10.f}}) {
    SCOPED_TRACE(c.topSpeed);
    scenes = {};
    kit::Vehicle* car = nullptr;
    AddScene("Track", [&](Scene& s) {
      car = MakeCar(s, "Car", {}).GetComponent<kit::Vehicle>();
      car->topSpeed = c.topSpeed;
      car->acceleration = c.acceleration;
    });
    Start("Track");
    Frames(25, kStep);  // settles on its springs
    // The throttle comes only after the car has settled, so that the half second measured below is
    // pure pulling away.
    car->input.throttle = 1.f;
    Frames(25, kStep);
    // Half a second from a standstill in first gear, near the torque peak.
    EXPECT_NEAR(car->Speed() / 0.5f, c.acceleration, c.acceleration * 0.2f);
    // Half a minute for the slow last part of the climb; the 3 percent allowed is 1.2 m/s for the
    // 40 m/s car.
    Frames(30 * 50, kStep);
    EXPECT_NEAR(car->Speed(), c.topSpeed, c.topSpeed * 0.03f);
    // The dashboard counts gears from 0, so the top gear of a box with five shows as 4.
    EXPECT_EQ(car->dashboard.gear, static_cast<float>(car->gears - 1));
  }
}

TEST_F(Driving, BrakesStopTheCarAndTheArcadePresetsStopShorter) {
  float previous = INFINITY;
  for (const HandlingPreset preset :
       {HandlingPreset::Realistic, HandlingPreset::SemiArcade, HandlingPreset::Arcade}) {
    SCOPED_TRACE(static_cast<int>(preset));
    scenes = {};
    kit::Vehicle* car = nullptr;
    AddScene("Track", [&](Scene& s) { car = MakeCar(s, "Car", {}).GetComponent<kit::Vehicle>(); });
    Start("Track");
    UsePreset(preset);
    car->input.throttle = 1.f;
    while (car->Speed() < 30.f) Frames(1, kStep);
    // Clears the throttle first, so that the brake is the only input during the stop.
    car->input = {};
    car->input.brake = 1.f;
    const Vec3 from = car->transform().Position();
    int steps = 0;
    // Has to end as the car comes to rest, because a brake still held at a standstill goes on to
    // reverse it, which would spoil the distance.
    while (car->Speed() > 0.01f && steps < 500) {
      Frames(1, kStep);
      ++steps;
    }
    ASSERT_LT(steps, 500);
    // v² / (2 a): at the full brakes or, where anti-lock holds them, about the tyres' grip.
    const float distance = (car->transform().Position() - from).Length();
    // Bounds for the distance from 30 m/s: at 10 m/s², for example, it is 900 / 20 = 45 m. The
    // lower bound takes the full brakes less a metre; the upper takes the weaker of brakes and
    // grip and adds a quarter.
    const kit::HandlingTuning& t = car->Tuning();
    EXPECT_GT(distance, 30.f * 30.f / (2.f * t.brakeDecel) - 1.f);
    EXPECT_LT(distance, 30.f * 30.f / (2.f * std::min(t.brakeDecel, t.lateralGrip)) * 1.25f);
    EXPECT_LT(distance, previous);
    previous = distance;
    EXPECT_NEAR(Heading(car->gameObject()), 90.f, 0.5f) << "straight on";
  }
}

TEST_F(Driving, BrakeWinsOverTheHeldGasAndHeldAtAStandstillReverses) {
  kit::Vehicle* car = nullptr;
  AddScene("Track", [&](Scene& s) { car = MakeCar(s, "Car", {}).GetComponent<kit::Vehicle>(); });
  Start("Track");
  car->input.throttle = 1.f;
  Frames(4 * 50, kStep);
  ASSERT_GT(car->Speed(), 15.f);
  car->input.brake = 1.f;  // the gas stays down, as the race's pedal holds it
  int steps = 0;
  // While the car still rolls forward the held brake only slows it; reverse may come in only once
  // the speed has reached zero.
  while (car->Speed() > 0.f && steps < 500) {
    EXPECT_FALSE(car->Reversing()) << "no reverse while rolling forward";
    Frames(1, kStep);
    ++steps;
  }
  EXPECT_LT(static_cast<float>(steps) * kStep, 3.f) << "stopped by the brake";
  // Gas and brake are both still held, so it is the brake that wins at a standstill too.
  Frames(5 * 50, kStep);
  EXPECT_TRUE(car->Reversing());
  // Speed carries a sign and is negative when the car goes backwards.
  EXPECT_NEAR(car->Speed(), -car->reverseSpeed, 1.f);
  EXPECT_EQ(car->dashboard.direction, -1);
  EXPECT_NEAR(Heading(car->gameObject()), 90.f, 1.f) << "straight back";
  // Brake let go, gas still held: the gas stops the backing car and drives it forward again.
  car->input.brake = 0.f;
  Frames(4 * 50, kStep);
  EXPECT_FALSE(car->Reversing());
  EXPECT_GT(car->Speed(), 5.f);
  EXPECT_EQ(car->dashboard.direction, 1);
}

TEST_F(Driving, GearboxShiftsUpAtTheLimitAndDownWhenSlowing) {
  kit::Vehicle* car = nullptr;
  AddScene("Track", [&](Scene& s) { car = MakeCar(s, "Car", {}).GetComponent<kit::Vehicle>(); });
  Start("Track");
  // A reference to the live dashboard, so it shows new values after every frame and lastRpm and
  // lastGear have to be kept as copies.
  const kit::DashboardValues& d = car->dashboard;
  car->input.throttle = 1.f;
  std::vector<float> upshiftRevs;
  float lastRpm = d.rpm;
  float lastGear = d.gear;
  for (int i = 0; i < 10 * 50; ++i) {
    Frames(1, kStep);
    // Takes the revs of the step before, since by the time the new gear shows they may already
    // have dropped. This has to come before lastRpm is updated.
    if (d.gear > lastGear) upshiftRevs.push_back(lastRpm);
    lastGear = d.gear;
    lastRpm = d.rpm;
  }
  // Five gears, numbered 0 to 4, need four shifts, and the box must not hunt up and down between
  // them.
  ASSERT_EQ(upshiftRevs.size(), 4u);
  for (const float revs : upshiftRevs) {
    EXPECT_GT(revs, 0.95f * car->maxRpm);
    EXPECT_LE(revs, car->maxRpm);
  }
  car->input = {};
  // Gentle braking, with no gas, gives the box time to step down through each gear.
  car->input.brake = 0.3f;
  std::vector<float> downshiftGears;
  // Stops just short of a standstill, where the held brake would start to reverse the car.
  for (int i = 0; i < 10 * 50 && car->Speed() > 0.1f; ++i) {
    Frames(1, kStep);
    if (d.gear < lastGear) downshiftGears.push_back(d.gear);
    lastGear = d.gear;
    EXPECT_GE(d.rpm, car->idleRpm);
  }
  // One gear at a time down to the first, none skipped and none repeated.
  EXPECT_EQ(downshiftGears, (std::vector<float>{3.f, 2.f, 1.f, 0.f}));
}

// Counts the collisions its object starts, by the other side's name.
class HitCount : public Behaviour<HitCount> {
 public:
  static constexpr std::string_view kTypeName = "HitCount";
  static void Bind(Binder<HitCount>&) {}
  // Called when a contact begins, so a car that bounces off and touches again adds a second entry.
  void OnCollisionEnter(const Collision& c) override { hits.push_back(c.other->Name()); }
  std::vector<std::string> hits;
};

TEST_F(Driving, WallStopsACarAtSpeedWithoutPassingOrFlipping) {
  // At 60 m/s a car covers 1.2 m in one step, more than twice the 0.5 m thickness of the barrier,
  // so checking only the positions after each step could miss it.
  for (const float speed : {30.f, 60.f}) {
    SCOPED_TRACE(speed);
    scenes = {};
    kit::Vehicle* car = nullptr;
    AddScene("Track", [&](Scene& s) {
      car = MakeCar(s, "Car", {}).GetComponent<kit::Vehicle>();
      // Speed above the top speed bleeds off, so the top speed is raised to the launch speed to
      // let the car arrive fast.
      car->topSpeed = speed;
      car->gameObject().AddComponent<HitCount>();
      // A barrier: a long thin static box across the road, 40 m ahead.
      MakeSolid(s, "Barrier", {40.f, 0.f, 0.f}, {0.5f, 3.f, 200.f}).AddComponent<HitCount>();
    });
    Start("Track");
    Frames(5, kStep);
    // Launched at the barrier, foot off the gas: one impact, no pushing back into it.
    car->gameObject().GetComponent<Rigidbody>()->velocity = {speed, 0.f, 0.f};
    Frames(3 * 50, kStep);
    const Vec3 p = car->transform().Position();
    // The barrier's centre less half its thickness, 0.25 m, and half the car's length, 2 m, plus
    // 0.2 m of give: the car's centre must stay below x = 37.95.
    EXPECT_LT(p.x, 40.f - 0.25f - 2.f + 0.2f) << "the nose stops at the barrier";
    EXPECT_GT(car->transform().Up().y, 0.7f) << "on its wheels";
    EXPECT_LT(std::fabs(car->Speed()), 2.f);
    EXPECT_EQ(car->gameObject().GetComponent<HitCount>()->hits,
              std::vector<std::string>{"Barrier"});
  }
}

TEST_F(Driving, CarsThatMeetCollideOnceEach) {
  kit::Vehicle* a = nullptr;
  kit::Vehicle* b = nullptr;
  AddScene("Track", [&](Scene& s) {
    a = MakeCar(s, "A", {}).GetComponent<kit::Vehicle>();
    b = MakeCar(s, "B", {20.f, 0.f, 0.f}).GetComponent<kit::Vehicle>();
    // Cars face along +x as they are built, so this one is turned round to face the other at x =
    // 0.
    b->transform().localRotation = Quat::AngleAxis(-90.f, {0.f, 1.f, 0.f});  // head on
    for (kit::Vehicle* car : {a, b}) car->gameObject().AddComponent<HitCount>();
  });
  Start("Track");
  Frames(5, kStep);
  for (kit::Vehicle* car : {a, b}) {
    // Each coasts at 8 m/s towards the other. With 20 m between the centres and 4 m long cars the
    // gap of 16 m closes in about a second, well inside the four that follow.
    car->gameObject().GetComponent<Rigidbody>()->velocity = car->transform().Forward() * 8.f;
  }
  Frames(4 * 50, kStep);
  EXPECT_EQ(a->gameObject().GetComponent<HitCount>()->hits, std::vector<std::string>{"B"});
  EXPECT_EQ(b->gameObject().GetComponent<HitCount>()->hits, std::vector<std::string>{"A"});
  EXPECT_LT(a->transform().Position().x, b->transform().Position().x) << "neither passed through";
}

TEST_F(Driving, SameInputsGiveTheSameMotion) {
  std::vector<Vec3> runs[2];
  // Both passes build the same scene from nothing and sample the first car once a second for 20 s.
  for (auto& run : runs) {
    scenes = {};
    GameObject* car = nullptr;
    AddScene("Track", [&](Scene& s) {
      MakeTrack(s);
      car = &MakeCar(s);
      car->AddComponent<kit::AiDriver>().cruiseSpeed = 30.f;
      // The rival starts at x = -74 on the lower straight with the higher cruise speed, so the run
      // covers two cars in one world.
      MakeCar(s, "Rival", {-kStraight * 0.5f - 14.f, 0.f, -kRadius})
          .AddComponent<kit::AiDriver>()
          .cruiseSpeed = 32.f;
    });
    Start("Track");
    for (int i = 0; i < 20; ++i) {
      Frames(50, kStep);
      run.push_back(car->transform().Position());
    }
  }
  // Compared exactly, with no tolerance: the smallest difference between the runs grows over 20 s
  // and counts as a failure.
  EXPECT_EQ(runs[0], runs[1]);
}

// Pushes every body that stays on it forward, as the race's speed pads do.
class Pad : public Behaviour<Pad> {
 public:
  static constexpr std::string_view kTypeName = "Pad";
  static void Bind(Binder<Pad>&) {}
  void OnTriggerStay(GameObject& other) override {
    // Objects without a body are passed over, as there is nothing to push.
    if (auto* body = other.GetComponent<Rigidbody>()) {
      // The push follows the heading of the car and not that of the pad, and lasts only while the
      // car stays on it.
      body->AddForce(other.transform().Forward() * 60000.f);
    }
  }
};

TEST_F(Driving, PushFromAPadCarriesPastTopSpeedUpToItsCeilingThenBleedsOff) {
  kit::Vehicle* car = nullptr;
  AddScene("Track", [&](Scene& s) {
    GameObject& pad = s.CreateObject("Pad");
    // Far enough down the road for the car to reach its 30 m/s before the push.
    pad.transform().localPosition = {200.f, 0.f, 0.f};
    auto& box = pad.AddComponent<BoxCollider>();
    box.size = {4.f, 2.f, 20.f};
    box.isTrigger = true;
    // The box is 20 m long on its z axis; the quarter turn lays that length along x, the way the
    // car drives.
    pad.transform().localRotation = Quat::AngleAxis(90.f, {0.f, 1.f, 0.f});
    pad.AddComponent<Pad>();
    car = MakeCar(s, "Car", {}).GetComponent<kit::Vehicle>();
    car->topSpeed = 30.f;
    car->input.throttle = 1.f;
  });
  Start("Track");
  float fastest = 0.f;
  for (int i = 0; i < 25 * 50; ++i) {
    Frames(1, kStep);
    // The peak has to be kept during the run, since by the end the extra speed is gone again.
    fastest = std::max(fastest, car->Speed());
  }
  // 60 kN on 1200 kg is 50 m/s² while on the 20 m pad: about 0.6 s of it from 30 m/s, held
  // under 1.6 times the top speed (one step's push may show over it). Then the speed bleeds
  // back down to the top speed.
  EXPECT_GT(fastest, 45.f);
  // 30 × 1.6 is 48 m/s, and one step's push of 50 m/s² over 0.02 s adds 1, so the limit is 49.
  EXPECT_LT(fastest, 30.f * 1.6f + 50.f * kStep);
  EXPECT_NEAR(car->Speed(), 30.f, 1.f);
}

TEST_F(Driving, PlayerDriverReadsKeysAxesAndPedals) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    float horizontal;
    bool gasPedal;
    bool handbrakePedal;
    bool autopilot;
    // In the order steer, throttle, brake, handbrake: {-1, 1, 0, false} is full left with full
    // gas.
    kit::CarInput expected;
  };
  const Case cases[] = {
      {"nothing", {}, 0.f, false, false, false, {}},
      {"arrows", {"UpArrow", "LeftArrow"}, 0.f, false, false, false, {-1.f, 1.f, 0.f, false}},
      {"letters", {"S", "D"}, 0.f, false, false, false, {1.f, 0.f, 1.f, false}},
      {"space", {"Space"}, 0.f, false, false, false, {0.f, 0.f, 0.f, true}},
      {"axis", {}, 0.4f, false, false, false, {0.4f, 0.f, 0.f, false}},
      {"gas pedal", {}, 0.f, true, false, false, {0.f, 1.f, 0.f, false}},
      {"handbrake pedal", {}, 0.f, true, true, false, {0.f, 1.f, 0.f, true}},
      // The race end presses the handbrake pedal: the autopilot obeys it too.
      {"autopilot held", {}, 0.f, false, true, true, {0.f, 0.f, 0.f, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scenes = {};
    kit::Vehicle* car = nullptr;
    AddScene("Track", [&](Scene& s) {
      GameObject& canvas = s.CreateObject("VHK_Canvas");
      GameObject& gas = canvas.CreateChild("Gas");
      gas.SetTag(names.gasPedalTag);
      // The pedals are told apart by their tags, and are set as pressed here in place of a finger
      // on them.
      gas.AddComponent<kit::TouchButton>().pressed = c.gasPedal;
      GameObject& handbrake = canvas.CreateChild("Handbrake");
      handbrake.SetTag(names.handbrakeTag);
      handbrake.AddComponent<kit::TouchButton>().pressed = c.handbrakePedal;
      GameObject& o = MakeCar(s, "Car", {});
      o.AddComponent<kit::PlayerDriver>().autopilot = c.autopilot;
      car = o.GetComponent<kit::Vehicle>();
    });
    Start("Track");
    for (const char* key : c.keys) engine->input().SetKey(key, true);
    engine->input().SetAxis("Horizontal", c.horizontal);
    Frames(2, kStep);
    EXPECT_FLOAT_EQ(car->input.steer, c.expected.steer);
    // The autopilot sets gas and brake by itself, so only the steering and the handbrake are
    // compared for it.
    if (!c.autopilot) {
      EXPECT_FLOAT_EQ(car->input.throttle, c.expected.throttle);
      EXPECT_FLOAT_EQ(car->input.brake, c.expected.brake);
    }
    EXPECT_EQ(car->input.handbrake, c.expected.handbrake);
  }
}

TEST_F(Driving, ThePlayersCarIsPutBackOnTheRoadWhenAskedOrWhenLost) {
  enum class Trouble { Asked, Wall, WrongWay, WallWithHandbrake };
  struct Case {
    const char* name;
    Trouble trouble;
    // Infinity in both means that the car must not be put back at all.
    float earliest, latest;  // seconds from the start (or the asking) to the put-back, once
    float putBackX;          // on the lower straight's waypoint of this x, facing along it
  };
  const Case cases[] = {
      // Asked as it passes x = -10, a step later.
      {"asked", Trouble::Asked, 0.f, 0.02f, -20.f},
      // It reaches the wall about 4 s in and is put back 3 s after it stopped there.
      {"against a wall", Trouble::Wall, 6.f, 8.5f, -20.f},
      {"the wrong way", Trouble::WrongWay, 2.95f, 3.1f, -60.f},
      // The race is over: a held handbrake keeps the car where it stands.
      {"held by the handbrake", Trouble::WallWithHandbrake, INFINITY, INFINITY, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scenes = {};
    kit::PlayerDriver* driver = nullptr;
    kit::TouchButton* handbrake = nullptr;
    AddScene("Track", [&](Scene& s) {
      MakeTrack(s);
      GameObject& pedal = s.CreateObject("Handbrake");
      pedal.SetTag(names.handbrakeTag);
      handbrake = &pedal.AddComponent<kit::TouchButton>();
      // Held from the start only in this case; the first pass of the loop lets it go, because the
      // car begins far short of the wall.
      handbrake->pressed = c.trouble == Trouble::WallWithHandbrake;
      const bool backwards = c.trouble == Trouble::WrongWay;
      // The car going the wrong way starts at x = -56, just past the waypoint at -60, and faces
      // back towards it. The others start before that waypoint and face along the road.
      GameObject& car = MakeCar(s, "Car", {backwards ? -56.f : -66.f, 0.f, -kRadius});
      if (backwards) car.transform().localRotation = Quat::AngleAxis(-90.f, {0.f, 1.f, 0.f});
      driver = &car.AddComponent<kit::PlayerDriver>();
      if (c.trouble == Trouble::Wall || c.trouble == Trouble::WallWithHandbrake)
        MakeSolid(s, "Wall", {-10.f, 0.f, -kRadius}, {0.5f, 3.f, 30.f});
    });
    Start("Track");
    const GameObject& car = driver->gameObject();
    engine->input().SetKey("UpArrow", true);
    // Infinity stands for not yet, so that only the first asking and the first put-back are
    // recorded.
    float asked = INFINITY, when = INFINITY;
    Vec3 where;
    float heading = 0.f;
    for (int step = 1; step <= 10 * 50; ++step) {
      if (c.trouble == Trouble::Asked && asked == INFINITY &&
          car.transform().Position().x > -10.f) {
        // Asked before this step runs, so its time is the end of the step before. A put-back seen
        // after the frame is then one step, 0.02 s, later, the latest allowed.
        asked = static_cast<float>(step - 1) * kStep;
        driver->PutBack();
      }
      // The handbrake lets go only at the wall, so the car stands there.
      if (handbrake->pressed && car.transform().Position().x < -14.f) handbrake->pressed = false;
      // The wall's near face is at x = -10.25 and the car is 2 m long from its centre to its nose,
      // so it comes to rest near -12.25. It has passed -14 by then, and the pedal goes down.
      if (!handbrake->pressed && c.trouble == Trouble::WallWithHandbrake &&
          car.transform().Position().x > -14.f)
        handbrake->pressed = true;
      const int before = driver->resets;
      Frames(1, kStep);
      // Place and heading are read right after the frame of the put-back, before the held gas
      // drives the car on.
      if (driver->resets > before && when == INFINITY) {
        when = static_cast<float>(step) * kStep;
        where = car.transform().Position();
        heading = Heading(car);
      }
    }
    engine->input().SetKey("UpArrow", false);
    // Exactly one put-back within the ten seconds, so the car must not be lifted again and again.
    EXPECT_EQ(driver->resets, c.earliest == INFINITY ? 0 : 1);
    if (c.earliest == INFINITY) continue;
    // The wait counts from the asking in that case and from the start of the run in the others.
    const float from = c.trouble == Trouble::Asked ? asked : 0.f;
    EXPECT_GE(when - from, c.earliest);
    EXPECT_LE(when - from, c.latest);
    EXPECT_NEAR(where.x, c.putBackX, 0.5f);
    EXPECT_NEAR(where.z, -kRadius, 0.5f);
    EXPECT_NEAR(heading, 90.f, 1.f);
  }
}

TEST_F(Driving, TouchOnAPedalHoldsItUntilTheFingerLifts) {
  kit::TouchButton* pedal = nullptr;
  AddScene("Track", [&](Scene& s) {
    GameObject& canvas = s.CreateObject("VHK_Canvas");
    canvas.SetLayer(GameObject::kUiLayer);
    canvas.AddComponent<ui::Canvas>();
    GameObject& gas = canvas.CreateChild("Gas");
    gas.SetLayer(GameObject::kUiLayer);
    gas.AddComponent<ui::RectTransform>().sizeDelta = {200.f, 200.f};
    gas.AddComponent<ui::Image>();
    pedal = &gas.AddComponent<kit::TouchButton>();
  });
  Start("Track");
  // The pedal is 200 wide and lies around this point, so it reaches 100 to each side.
  const Vec2 centre{360.f, 640.f};
  engine->input().QueueTouch(3, {10.f, 10.f}, TouchPhase::Began);  // steering elsewhere
  engine->input().QueueTouch(4, centre, TouchPhase::Began);
  Frames(1);
  EXPECT_TRUE(pedal->pressed);
  // The other finger lifts while finger 4 is still down, which must not release the pedal.
  engine->input().QueueTouch(3, {10.f, 10.f}, TouchPhase::Ended);
  // 300 to the right is well outside the pedal, yet the finger that pressed it goes on holding it.
  engine->input().QueueTouch(4, centre + Vec2{300.f, 0.f}, TouchPhase::Moved);  // slides off
  Frames(1);
  EXPECT_TRUE(pedal->pressed);
  engine->input().QueueTouch(4, centre, TouchPhase::Ended);
  Frames(1);
  EXPECT_FALSE(pedal->pressed);
}

}  // namespace
}  // namespace tdk::test
