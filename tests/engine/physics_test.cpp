/*
 * Builds small scenes of boxes and bodies, advances them by fixed steps and checks what the
 * simulation reports and where things end up. A scene is described in the callback given to
 * AddScene, loaded by Start and moved on by Frames. Components attached to the objects append each
 * hook they receive to one shared journal, which the tests then search or compare in order. Tests
 * that loop over cases clear the journal and the scene list before building the next world. The
 * last two tests use the same fixture for audio sources and post-process settings.
 */
#include "platform/engine/physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/engine/audio_source.h"
#include "platform/engine/post_process_volume.h"
#include "tests/engine/world_fixture.h"

namespace tdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<label>.<Enter|Stay|Exit>:<other>" for every trigger hook it sees.
class TriggerLog : public Behaviour<TriggerLog> {
 public:
  static constexpr std::string_view kTypeName = "TriggerLog";
  static void Bind(Binder<TriggerLog>&) {}
  // The journal isn't owned. The cars and gates here are given the fixture's, so their lines
  // interleave in the order the hooks run.
  TriggerLog(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  void OnTriggerEnter(GameObject& other) override {
    // The line is written before the callback runs, so an object that destroys itself on entry
    // still leaves its Enter in the journal.
    Note("Enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(GameObject& other) override { Note("Stay", other); }
  void OnTriggerExit(GameObject& other) override { Note("Exit", other); }

  // Optional: while it is empty, an entry is only recorded.
  std::function<void(GameObject&)> onEnter;

 private:
  void Note(const char* phase, const GameObject& other) {
    journal_->push_back(label_ + "." + phase + ":" + other.Name());
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

// The size is the full edge length, not half of it: a 1 m box resting on ground whose top is at y
// = 0 has its centre at 0.5.
BoxCollider& AddBox(GameObject& o, Vec3 size, Vec3 center = {}, bool trigger = false) {
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.center = center;
  box.isTrigger = trigger;
  return box;
}

class PhysicsWorld : public World {
 protected:
  static constexpr float kStep = Time::kFixedDeltaTime;  // one fixed step a frame

  // A car body with a box of its own, a box per wheel below it and a sensor trigger of its
  // own, which must never count as a volume it touches.
  GameObject& MakeCar(Scene& s, Vec3 at, Vec3 velocity) {
    GameObject& car = s.CreateObject("Car");
    car.transform().localPosition = at;
    car.AddComponent<Rigidbody>().velocity = velocity;
    AddBox(car, {2.f, 1.f, 4.f});
    // The wheels have no Rigidbody of their own, so their boxes count towards the car. They reach
    // z = 1.7 at most, inside the body's 2.0, and so don't lengthen the car along its path.
    for (const Vec3 wheel : {Vec3{-0.9f, -0.3f, 1.4f}, Vec3{0.9f, -0.3f, 1.4f},
                             Vec3{-0.9f, -0.3f, -1.4f}, Vec3{0.9f, -0.3f, -1.4f}}) {
      GameObject& w = car.CreateChild("Wheel");
      w.transform().localPosition = wheel;
      AddBox(w, {0.4f, 0.6f, 0.6f});
    }
    // The sensor sticks out 1 m beyond the body at both ends. If it counted as part of the car, a
    // pass through a 1 m gate would last about 36 steps instead of 26.
    AddBox(car.CreateChild("Sensor"), {3.f, 3.f, 6.f}, {}, true);
    car.AddComponent<TriggerLog>(&journal, "car");
    return car;
  }
  // A gate across the z axis made of two overlapping trigger boxes on one object.
  GameObject& MakeGate(Scene& s, std::string name, float z, float depth = 1.f) {
    GameObject& gate = s.CreateObject(std::move(name));
    gate.transform().localPosition = {0.f, 0.f, z};
    // This box spans y from -2 to 2 and the next one from -1 to 3, so a car at y = 0 is inside
    // both. A single Enter then shows that contacts are kept per object, not per box.
    AddBox(gate, {10.f, 4.f, depth}, {}, true);
    AddBox(gate, {6.f, 4.f, depth}, {0.f, 1.f, 0.f}, true);
    // The label is read back from the object because the name parameter was moved from above.
    gate.AddComponent<TriggerLog>(&journal, gate.Name());
    return gate;
  }
  // Phases the volume side reported, in order.
  std::vector<std::string> GateSide(std::string_view gate) const {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
      // The dot ends the label, so a longer label that begins with the same letters doesn't match.
      if (line.starts_with(std::string(gate) + ".")) out.push_back(line);
    }
    return out;
  }
  // Compares whole lines, so the label, the phase and the other object's name must all agree,
  // including case: "car" is the log's label while "Car" is the object.
  int Count(std::string_view line) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
  }
};

// The car overlaps the gate with several boxes on both sides, yet each side must hear one Enter
// and one Exit for the whole pass, with Stay on the steps between.
TEST_F(PhysicsWorld, ContactEntersOnceStaysAndExitsOncePerBodyAndVolume) {
  AddScene("Track", [&](Scene& s) {
    MakeCar(s, {0.f, 0.f, -10.f}, {0.f, 0.f, 10.f});
    MakeGate(s, "Gate", 0.f);
  });
  Start("Track");
  Frames(150, kStep);  // 3 s at 10 m/s: from 10 m before the gate to 20 m past it

  for (const auto& [self, other] : {std::pair{"car", "Gate"}, std::pair{"Gate", "Car"}}) {
    EXPECT_EQ(Count(std::string(self) + ".Enter:" + other), 1) << self;
    EXPECT_EQ(Count(std::string(self) + ".Exit:" + other), 1) << self;
  }
  // 4 m of car, 1 m of gate and a step's 0.2 m of sweep: 26 steps in touch, the first an Enter.
  EXPECT_NEAR(Count("Gate.Stay:Car"), 25, 1);
  const auto gate = GateSide("Gate");
  EXPECT_EQ(gate.front(), "Gate.Enter:Car");
  EXPECT_EQ(gate.back(), "Gate.Exit:Car");
  EXPECT_EQ(engine->physics().ContactCount(), 0u);
  EXPECT_EQ(Count("car.Enter:Sensor"), 0);
}

// Touch is judged along the path of a step, not just at its end. At 300 m/s the ball goes from z =
// -3 to z = 3 in one 0.02 s step and jumps clean over the thin gate.
TEST_F(PhysicsWorld, FastBodyPassingThroughAThinVolumeStillTouchesIt) {
  struct Case {
    const char* name;
    Vec3 velocity;
    // At 8 m to the side the ball's near edge is at 7.75 m, well outside the gate's half width of
    // 5 m.
    float sideOffset;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // 6 m a step past a 0.1 m gate with a 0.5 m body: never inside at the end of a step.
      {"through", {0.f, 0.f, 300.f}, 0.f, {"Gate.Enter:Ball", "Gate.Exit:Ball"}},
      {"beside", {0.f, 0.f, 300.f}, 8.f, {}},
      {"stops inside", {0.f, 0.f, 0.f}, 0.f, {"Gate.Enter:Ball", "Gate.Stay:Ball"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    scenes = {};
    AddScene("Track", [&](Scene& s) {
      GameObject& ball = s.CreateObject("Ball");
      // A moving ball starts 3 m before the gate, so its first step crosses it; the ball at rest
      // starts inside.
      ball.transform().localPosition = {c.sideOffset, 0.f, c.velocity.z == 0.f ? 0.f : -3.f};
      ball.AddComponent<Rigidbody>().velocity = c.velocity;
      AddBox(ball, {0.5f, 0.5f, 0.5f});
      MakeGate(s, "Gate", 0.f, 0.1f);
    });
    Start("Track");
    // The first step gives the Enter. The second gives the Exit for the ball that has moved on, or
    // a Stay for the one still inside.
    Frames(2, kStep);
    EXPECT_EQ(GateSide("Gate"), c.expected);
  }
}

// Exit means that the two moved apart. When one side is hidden, destroyed or loses its boxes, the
// contact is dropped silently on both sides.
TEST_F(PhysicsWorld, ContactWithAHiddenOrDestroyedSideEndsWithoutExit) {
  enum class Act { HideCar, HideGate, DestroyCar, DestroyGate, DisableGateBoxes };
  for (const Act act :
       {Act::HideCar, Act::HideGate, Act::DestroyCar, Act::DestroyGate, Act::DisableGateBoxes}) {
    SCOPED_TRACE(static_cast<int>(act));
    journal.clear();
    scenes = {};
    GameObject* car = nullptr;
    GameObject* gate = nullptr;
    AddScene("Track", [&](Scene& s) {
      // Car and gate both stand at the origin without velocity, so they touch from the first step
      // and nothing but the chosen act can end the contact.
      car = &MakeCar(s, {}, {});
      gate = &MakeGate(s, "Gate", 0.f);
    });
    Start("Track");
    Frames(3, kStep);
    ASSERT_EQ(Count("Gate.Enter:Car"), 1);
    ASSERT_EQ(engine->physics().ContactCount(), 1u);
    switch (act) {
      case Act::HideCar: car->SetActive(false); break;
      case Act::HideGate: gate->SetActive(false); break;
      case Act::DestroyCar: engine->Destroy(*car); break;
      case Act::DestroyGate: engine->Destroy(*gate); break;
      case Act::DisableGateBoxes:
        for (auto* box : gate->GetComponents<BoxCollider>()) box->SetEnabled(false);
        break;
    }
    // Drops the Enter and Stay lines gathered so far, so that whatever appears from here on was
    // caused by the act.
    journal.clear();
    Frames(3, kStep);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(engine->physics().ContactCount(), 0u);
    // Hidden objects still exist, so their pointers may be used again; after the two Destroy cases
    // they must not be.
    if (act == Act::HideCar || act == Act::HideGate) {
      // Shown again, the contact starts afresh.
      (act == Act::HideCar ? car : gate)->SetActive(true);
      Frames(1, kStep);
      EXPECT_EQ(Count("Gate.Enter:Car"), 1);
    }
  }
}

TEST_F(PhysicsWorld, VolumeDestroyedByItsOwnEnterGetsNothingMore) {
  // A pickup collected on touch: the rest of the step and later steps leave it alone.
  AddScene("Track", [&](Scene& s) {
    MakeCar(s, {0.f, 0.f, -3.f}, {0.f, 0.f, 10.f});
    GameObject& pickup = MakeGate(s, "Pickup", 0.f);
    // The pointer is captured by value because the hook runs while the world is stepping, after
    // the scene callback and its locals are gone.
    pickup.GetComponent<TriggerLog>()->onEnter = [&, p = &pickup](GameObject&) {
      engine->Destroy(*p);
    };
    // This gate covers z from 0 to 1 and the pickup -0.5 to 0.5, so the car touches both for a
    // while. Losing the pickup must not disturb the contact that remains.
    MakeGate(s, "Gate", 0.5f);
  });
  Start("Track");
  // 100 steps are 2 s, which take the car from z = -3 to z = 17, with its rear at 15, clear of the
  // gate.
  Frames(100, kStep);
  EXPECT_THAT(GateSide("Pickup"), ElementsAre("Pickup.Enter:Car"));
  EXPECT_EQ(Count("car.Exit:Pickup"), 0);
  EXPECT_EQ(Count("Gate.Enter:Car"), 1);
  EXPECT_EQ(Count("Gate.Exit:Car"), 1);
}

TEST_F(PhysicsWorld, AddForceTurnsIntoVelocityAtTheNextStep) {
  Rigidbody* free = nullptr;
  Rigidbody* held = nullptr;
  AddScene("Track", [&](Scene& s) {
    free = &s.CreateObject("Free").AddComponent<Rigidbody>();
    free->mass = 2.f;
    held = &s.CreateObject("Held").AddComponent<Rigidbody>();
    held->isKinematic = true;
  });
  Start("Track");
  free->AddForce({0.f, 0.f, 100.f});
  // Forces given before a step add up: this one yields 50 × 0.02 / 2 = 0.5 m/s along x beside the
  // 1 m/s along z.
  free->AddForce({50.f, 0.f, 0.f});
  held->AddForce({0.f, 0.f, 100.f});
  Frames(1, kStep);
  // 100 N × 0.02 s / 2 kg = 1 m/s, moved 1 m/s × 0.02 s in the same step.
  EXPECT_FLOAT_EQ(free->velocity.z, 1.f);
  EXPECT_FLOAT_EQ(free->velocity.x, 0.5f);
  EXPECT_FLOAT_EQ(free->transform().Position().z, 0.02f);
  // With the first step that makes 50 steps of 0.02 m, 1 m in all. Were the force applied again,
  // the speed would keep growing.
  Frames(49, kStep);  // the force was spent; the velocity carries on
  EXPECT_FLOAT_EQ(free->velocity.z, 1.f);
  EXPECT_NEAR(free->transform().Position().z, 1.f, 1e-4f);
  EXPECT_EQ(held->velocity, Vec3{});
  EXPECT_EQ(held->transform().Position(), Vec3{});
}

// Velocity and spin are world quantities. The parent is turned by 90 degrees, so a velocity read
// in its axes would carry the car along x instead of z.
TEST_F(PhysicsWorld, BodyMovesAndTurnsInWorldAxesUnderATurnedParent) {
  Rigidbody* body = nullptr;
  AddScene("Track", [&](Scene& s) {
    GameObject& parent = s.CreateObject("AICars");
    parent.transform().localPosition = {5.f, 0.f, 0.f};
    parent.transform().localRotation = Quat::AngleAxis(90.f, {0.f, 1.f, 0.f});
    body = &parent.CreateChild("Car").AddComponent<Rigidbody>();
    body->velocity = {0.f, 0.f, 10.f};
    body->angularVelocity = {0.f, 1.5707963f, 0.f};  // a quarter turn a second
  });
  Start("Track");
  Frames(10, kStep);
  // Ten steps at 10 m/s are 2 m along z from the parent's place at x = 5.
  const Vec3 p = body->transform().Position();
  EXPECT_NEAR(p.x, 5.f, 1e-4f);
  EXPECT_NEAR(p.z, 2.f, 1e-4f);
  // Facing +x under its parent, then 18 degrees further round.
  const Vec3 forward = body->transform().Forward();
  // The heading is 90 + 18 = 108 degrees from +z towards +x, whose sine is 0.951 and cosine
  // -0.309.
  EXPECT_NEAR(forward.x, 0.951f, 1e-3f);
  EXPECT_NEAR(forward.z, -0.309f, 1e-3f);
}

// Writes "<label>.Hit:<other>" for every collision it starts.
class HitLog : public Behaviour<HitLog> {
 public:
  static constexpr std::string_view kTypeName = "HitLog";
  static void Bind(Binder<HitLog>&) {}
  HitLog(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void OnCollisionEnter(const Collision& c) override {
    journal_->push_back(label_ + ".Hit:" + c.other->Name());
    speed = c.relativeSpeed;
  }
  // Holds the value from the latest collision; an earlier one is overwritten.
  float speed = 0.f;

 private:
  std::vector<std::string>* journal_;
  std::string label_;
};

TEST_F(PhysicsWorld, SolidsBlockEachOtherAndReportOneCollisionPerPair) {
  struct Case {
    const char* name;
    Vec3 wallSize;      // a static box with no body
    Vec3 ballVelocity;  // a 0.5 m box moving at it
  };
  // At 60 m/s a step covers 1.2 m, more than the 0.7 m of thin wall and ball together, so a check
  // made only at the end of a step could miss the wall.
  const Case cases[] = {
      {"wall", {20.f, 4.f, 0.5f}, {0.f, 0.f, 20.f}},
      {"thin wall at speed", {20.f, 4.f, 0.2f}, {0.f, 0.f, 60.f}},
      {"glancing", {20.f, 4.f, 1.f}, {6.f, 0.f, 10.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    scenes = {};
    Rigidbody* ball = nullptr;
    AddScene("Track", [&](Scene& s) {
      GameObject& o = s.CreateObject("Ball");
      o.transform().localPosition = {0.f, 0.f, -6.f};
      ball = &o.AddComponent<Rigidbody>();
      ball->velocity = c.ballVelocity;
      ball->mass = 100.f;
      AddBox(o, {0.5f, 0.5f, 0.5f});
      o.AddComponent<HitLog>(&journal, "ball");
      GameObject& wall = s.CreateObject("Wall");
      AddBox(wall, c.wallSize);
      wall.AddComponent<HitLog>(&journal, "wall");
    });
    Start("Track");
    Frames(100, kStep);
    // The wall has no Rigidbody and still gets its hook. The order is fixed too, the moving ball's
    // side first.
    EXPECT_THAT(journal, ElementsAre("ball.Hit:Wall", "wall.Hit:Ball"));
    // The reported speed is the part across the wall's face. The glancing ball moves at about 11.7
    // m/s in all, but 10 is expected.
    EXPECT_NEAR(engine->Find("Ball")->GetComponent<HitLog>()->speed, c.ballVelocity.z, 0.5f);
    // The ball's centre must stay half of both depths away from the wall's centre. For the 0.5 m
    // wall that is z = -0.5, and 0.05 m of sinking in is allowed.
    EXPECT_LT(ball->transform().Position().z, -(c.wallSize.z + 0.5f) * 0.5f + 0.05f);
    EXPECT_LE(ball->velocity.z, 2.f) << "it bounced off, a little";
    EXPECT_EQ(engine->Find("Wall")->transform().Position(), Vec3{});
  }
}

// Gravity is opted into per body: both boxes start at the same height, and just the one with
// useGravity set may move.
TEST_F(PhysicsWorld, GravityPullsOnlyBodiesThatUseItAndGroundHoldsThem) {
  Rigidbody* falling = nullptr;
  Rigidbody* floating = nullptr;
  AddScene("Track", [&](Scene& s) {
    GameObject& ground = s.CreateObject("Ground");
    // Half a metre down puts the top of the 1 m thick ground at y = 0.
    ground.transform().localPosition = {0.f, -0.5f, 0.f};
    AddBox(ground, {100.f, 1.f, 100.f});
    for (Rigidbody** body : {&falling, &floating}) {
      GameObject& o = s.CreateObject(body == &falling ? "Falling" : "Floating");
      o.transform().localPosition = {body == &falling ? 0.f : 5.f, 3.f, 0.f};
      *body = &o.AddComponent<Rigidbody>();
      AddBox(o, {1.f, 1.f, 1.f});
    }
    falling->useGravity = true;
  });
  Start("Track");
  Frames(10, kStep);
  // 0.2 s of free fall: g t² / 2 is 0.196 m, which steps of 0.02 s overshoot by g t dt / 2,
  // 0.02 m.
  EXPECT_NEAR(falling->transform().Position().y, 3.f - 0.196f, 0.025f);
  EXPECT_EQ(floating->transform().Position().y, 3.f);
  // Falling the 2.5 m to rest takes about 0.7 s of the 3 s run so far, which leaves time for any
  // bounce to die out.
  Frames(140, kStep);
  EXPECT_NEAR(falling->transform().Position().y, 0.5f, 0.02f) << "resting on the ground";
  EXPECT_NEAR(falling->velocity.Length(), 0.f, 0.05f);
  EXPECT_EQ(floating->velocity, Vec3{});
}

// A body's pose, velocity and kinematic flag may be written between steps, and the next step has
// to start from the written values instead of its own earlier result.
TEST_F(PhysicsWorld, WritesByGameCodeReachTheSimulation) {
  Rigidbody* body = nullptr;
  AddScene("Track", [&](Scene& s) {
    GameObject& o = s.CreateObject("Box");
    body = &o.AddComponent<Rigidbody>();
    body->velocity = {0.f, 0.f, 5.f};
    AddBox(o, {1.f, 1.f, 1.f});
  });
  Start("Track");
  Frames(10, kStep);
  EXPECT_NEAR(body->transform().Position().z, 1.f, 1e-4f);
  body->transform().SetPosition({50.f, 0.f, 0.f});  // a teleport
  body->transform().SetRotation(Quat::AngleAxis(90.f, {0.f, 1.f, 0.f}));
  body->velocity = {};  // a stop
  Frames(10, kStep);
  // Compared exactly, because any speed left over from before the stop would show as drift.
  EXPECT_EQ(body->transform().Position(), (Vec3{50.f, 0.f, 0.f}));
  EXPECT_NEAR(body->transform().Forward().x, 1.f, 1e-5f);
  body->angularVelocity = {0.f, 1.5707963f, 0.f};
  body->AddForce({0.f, 0.f, 100.f});  // 1 kg: 2 m/s over one step
  Frames(1, kStep);
  EXPECT_NEAR(body->velocity.z, 2.f, 1e-4f);
  // With the step above this makes 50 steps, one second at a quarter turn a second, from facing +x
  // to facing -z.
  Frames(49, kStep);
  EXPECT_NEAR(body->transform().Forward().z, -1.f, 1e-3f) << "a quarter turn further in a second";
  // The body still carries 2 m/s and its spin at this point, so staying exactly where it is put
  // shows that neither is applied.
  body->isKinematic = true;  // posed by its owner: the simulation leaves it be
  body->transform().SetPosition({0.f, 10.f, 0.f});
  Frames(10, kStep);
  EXPECT_EQ(body->transform().Position(), (Vec3{0.f, 10.f, 0.f}));
}

// Boxes keep their world boxes between steps; moving an ancestor, near or many levels up,
// must still move them, for Bullet's walls and for the volumes alike.
TEST_F(PhysicsWorld, BoxesMovedThroughAnAncestorAreMetWhereTheyNowStand) {
  for (const int levels : {2, 12}) {
    SCOPED_TRACE(std::to_string(levels) + " levels");
    GameObject* top = nullptr;
    const std::string scene = "Nest" + std::to_string(levels);
    AddScene(scene, [&](Scene& s) {
      top = &s.CreateObject("Top");
      GameObject* holder = top;
      // Two levels give the top and one holder, twelve give the top and eleven; the wall and the
      // gate hang one level below the last of them.
      for (int i = 1; i < levels; ++i) holder = &holder->CreateChild("Level " + std::to_string(i));
      AddBox(holder->CreateChild("Wall"), {2.f, 2.f, 1.f});
      GameObject& gate = holder->CreateChild("Gate");
      gate.transform().localPosition = {0.f, 5.f, 0.f};
      AddBox(gate, {2.f, 2.f, 1.f}, {}, true);
    });
    Engine& e = Start(scene);
    Frames(2, kStep);
    Physics& physics = e.physics();
    Physics::SolidHit hit;
    // RaycastSolid takes two end points and finds the wall, while Raycast takes an origin, a
    // direction and a length and meets the trigger 5 m above it.
    ASSERT_TRUE(physics.RaycastSolid({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, nullptr, hit));
    ASSERT_NE(physics.Raycast({0.f, 5.f, -5.f}, {0.f, 0.f, 1.f}, 10.f), nullptr);

    // Only the topmost transform is written; the boxes' own local poses stay as they were, so the
    // change has to be noticed through the chain of parents.
    top->transform().localPosition = {20.f, 0.f, 0.f};
    Frames(1, kStep);
    // The old place has to be empty as well, or a stale copy of the box would still be blocking
    // there.
    EXPECT_FALSE(physics.RaycastSolid({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, nullptr, hit));
    ASSERT_TRUE(physics.RaycastSolid({20.f, 0.f, -5.f}, {20.f, 0.f, 5.f}, nullptr, hit));
    EXPECT_EQ(hit.object->Name(), "Wall");
    EXPECT_EQ(physics.Raycast({0.f, 5.f, -5.f}, {0.f, 0.f, 1.f}, 10.f), nullptr);
    const GameObject* met = physics.Raycast({20.f, 5.f, -5.f}, {0.f, 0.f, 1.f}, 10.f);
    ASSERT_NE(met, nullptr);
    EXPECT_EQ(met->Name(), "Gate");
  }
}

TEST_F(PhysicsWorld, AudioSourceCountsPlaysAndEndsAOneShot) {
  AudioSource* shot = nullptr;
  AudioSource* engineHum = nullptr;
  AddScene("Track", [&](Scene& s) {
    shot = &s.CreateObject("Horn").AddComponent<AudioSource>();
    shot->length = 0.5f;
    engineHum = &s.CreateObject("Engine").AddComponent<AudioSource>();
    engineHum->loop = true;
    engineHum->playOnAwake = true;
  });
  Start("Track");
  // Starting the world plays this source once by itself, and a loop counts as one play however
  // long it runs.
  EXPECT_EQ(engineHum->playCount, 1);
  shot->Play();
  EXPECT_TRUE(shot->IsPlaying());
  Frames(20);  // 0.67 s
  EXPECT_FALSE(shot->IsPlaying());
  EXPECT_TRUE(engineHum->IsPlaying());
  // Hiding the object stops even a looping sound, which would not end by itself.
  engineHum->gameObject().SetActive(false);
  EXPECT_FALSE(engineHum->IsPlaying());
  EXPECT_EQ(*GetField(*shot, "playCount"), Value(1));
}

TEST_F(PhysicsWorld, PostProcessSettingsAreRecordsWithAnActiveFlag) {
  PostProcessVolume* volume = nullptr;
  AddScene("Track", [&](Scene& s) {
    volume = &s.CreateObject("PostProcess").AddComponent<PostProcessVolume>();
  });
  Start("Track");
  // SetField's result tests false when the write is accepted. The record names one setting's flag,
  // and the other settings keep theirs.
  ASSERT_FALSE(SetField(*volume, "motionBlur", Value(Value::Record{{"active", false}})));
  EXPECT_FALSE(volume->motionBlur.active);
  EXPECT_TRUE(volume->ambientOcclusion.active);
  EXPECT_EQ(*GetField(*volume, "vignette"),
            Value(Value::Record{{"active", true}, {"intensity", 1.f}}));
  EXPECT_EQ(volume->Setting("ambientOcclusion"), &volume->ambientOcclusion);
  EXPECT_EQ(volume->Setting("bloom"), nullptr);
}

}  // namespace
}  // namespace tdk::test
