// The track props and pickups, each in a small scene stepped frame by frame: pads, traffic,
// the finish flyer, crowds, the turn-back wall, road markings, pickups and plates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/particle_system.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderer.h"
#include "race/SpeedUpController.h"
#include "race/StreetCarsUpgrade.h"
#include "race/Truck.h"
#include "race/aiCarFailRotate.h"
#include "race/firewing.h"
#include "race/fxo_dollar_controller.h"
#include "race/plaka.h"
#include "race/wayPanelOffset.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

// Builds small scenes in code and steps them through a headless engine to check how track props
// act on cars, plates, crowds and pickups. The fixture registers every scene under a name. A test
// loads one by that name, lets a few frames run the component starts, takes a baseline where one
// is needed, then steps frames or delivers a contact by hand and compares. Tests whose result
// depends on chance load through Race, which seeds the generator first; the others use Start.
// Expected values are worked out from the scene's own numbers, so moving an object in a scene
// changes what its test must expect.
constexpr float kHeavy = 1e6f;  // so a push barely moves the car off the pad

GameObject& Body(Scene& s, const std::string& name, const std::string& tag, Vec3 at) {
  GameObject& car = s.CreateObject(name);
  car.SetTag(tag);
  car.transform().localPosition = at;
  // The quarter turn puts the forward axis along world X, so a push along world Z instead of the
  // car's own axis shows up as sideways speed.
  car.transform().localRotation = Quat::Euler({0.f, 90.f, 0.f});
  car.AddComponent<Rigidbody>().mass = kHeavy;
  car.AddComponent<BoxCollider>().size = {2.f, 1.5f, 4.4f};
  return car;
}

GameObject& Volume(Scene& s, const std::string& name, const std::string& tag, Vec3 at, Vec3 size) {
  GameObject& o = s.CreateObject(name);
  o.SetTag(tag);
  o.transform().localPosition = at;
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  // A trigger reports the overlap without blocking, so a car can rest inside the volume while the
  // test runs.
  box.isTrigger = true;
  return o;
}

void ExpectNear(Vec3 a, Vec3 b) {
  // A length is never negative, so the tolerance is simply the largest distance allowed between
  // the two points. The message prints the position reached, which the length alone would hide.
  EXPECT_NEAR((a - b).Length(), 0.f, 1e-5f) << a.x << "," << a.y << "," << a.z;
}

// Returns child indices in ascending order, so two crowds can be compared with a plain vector
// comparison.
std::vector<int> ShownPeople(const GameObject& crowd) {
  std::vector<int> out;
  for (std::size_t i = 0; i < crowd.Children().size(); ++i)
    if (crowd.Children()[i]->ActiveSelf()) out.push_back(static_cast<int>(i));
  return out;
}

class TrackProps : public HeadlessWorld {
 protected:
  TrackProps() : HeadlessWorld("props") {
    scenes.Add("PADS", [](Scene& s) {
      // The pad reaches 20 units from the origin along X and Z. Player and Rival at 10 along Z and
      // Bare at 10 along X are well inside, while Parked at 100 is far out.
      Volume(s, "Pad", "speedup", {}, {40.f, 4.f, 40.f});
      // A controller that pushed for any trigger, whatever its tag, would push twice per step here
      // and double the expected speed.
      Volume(s, "Gate", "Checkpoint", {}, {40.f, 4.f, 40.f});  // overlapping, not a pad
      auto withEffect = [&](const std::string& name, const std::string& tag, Vec3 at) {
        GameObject& car = Body(s, name, tag, at);
        GameObject& effect = car.CreateChild("Effect");
        effect.AddComponent<ParticleSystem>();
        // The particle system sits on a child object, so it has to be handed to the controller.
        // Bare and Model leave the field unset, which covers the case of no effect.
        car.AddComponent<SpeedUpController>().speedefc = effect.GetComponent<ParticleSystem>();
      };
      withEffect("Player", "PlayerCar", {0.f, 0.f, -10.f});
      withEffect("Rival", "Untagged", {0.f, 0.f, 10.f});
      withEffect("Parked", "PlayerCar", {100.f, 0.f, 0.f});  // off the pad
      Body(s, "Bare", "PlayerCar", {-10.f, 0.f, 0.f}).AddComponent<SpeedUpController>();
      GameObject& model = s.CreateObject("Model");  // a car model without its body
      model.SetTag("PlayerCar");
      model.AddComponent<SpeedUpController>();
    });
    scenes.Add("PLATES", [](Scene& s) {
      // Two cars carry a plate each, so a text written to just one of them is noticed.
      for (const char* name : {"Car 0", "Car 1"}) {
        GameObject& plate = s.CreateObject(name).CreateChild("Plate");
        plate.AddComponent<ui::Text>().text = "?";
        plate.AddComponent<plaka>();
      }
    });
    scenes.Add("FOLLOW", [](Scene& s) {
      // Each car stands inside one volume: CarA in Flyer, CarB in Balloon. Idle at 60 is touched
      // by neither, so the scene separates being tagged from being touched.
      Body(s, "CarA", "PlayerCar", {0.f, 0.f, 0.f});
      Body(s, "CarB", "Untagged", {30.f, 0.f, 0.f});
      Volume(s, "Flyer", "finishObjCar", {0.f, 5.f, 0.f}, {4.f, 14.f, 4.f})
          .AddComponent<firewing>();
      Volume(s, "Balloon", "Untagged", {30.f, 5.f, 0.f}, {4.f, 14.f, 4.f}).AddComponent<firewing>();
      Volume(s, "Idle", "finishObjCar", {60.f, 5.f, 0.f}, {4.f, 14.f, 4.f})
          .AddComponent<firewing>();
    });
    scenes.Add("CROWD", [](Scene& s) {
      GameObject& crowd = s.CreateObject("Crowd");
      std::vector<Ref<GameObject>> people;
      for (int i = 0; i < 10; ++i) {
        GameObject& p = crowd.CreateChild("Person " + std::to_string(i));
        // Everybody starts hidden, so whoever is active after the start was switched on by the
        // component.
        p.SetActive(false);
        people.emplace_back(&p);
      }
      crowd.AddComponent<StreetCarsUpgrade>().people = people;
      s.CreateObject("Nobody").AddComponent<StreetCarsUpgrade>();
      GameObject& gaps = s.CreateObject("Gaps");
      GameObject& lone = gaps.CreateChild("Lone");
      lone.SetActive(false);
      // The one real person sits between two null entries, so the loop has to get past a gap both
      // before and after reaching it.
      gaps.AddComponent<StreetCarsUpgrade>().people = {nullptr, &lone, nullptr};
    });
    scenes.Add("WALLS", [](Scene& s) {
      GameObject& car = s.CreateObject("Car");
      // The pitch of 10 degrees matters: on a level car, a turn about the world's vertical and one
      // about the car's own could not be told apart.
      car.transform().localRotation = Quat::Euler({10.f, 30.f, 0.f});
      for (const char* tag : {"Player", "PlayerCar", "Untagged"}) {
        GameObject& wall = s.CreateObject(std::string("Wall ") + tag);
        wall.SetTag(tag);
        wall.AddComponent<aiCarFailRotate>();
      }
    });
    scenes.Add("ROAD", [](Scene& s) {
      GameObject& marking = s.CreateObject("Marking");
      marking.AddComponent<Renderer>();
      marking.AddComponent<wayPanelOffset>();
      s.CreateObject("Unpainted").AddComponent<wayPanelOffset>();
      GameObject& truck = s.CreateObject("Truck");
      truck.transform().localPosition = {5.f, 0.f, 5.f};
      // Turned a quarter to the side, so a truck that drove along a world axis of its own choosing
      // would not match its forward axis.
      truck.transform().localRotation = Quat::Euler({0.f, -90.f, 0.f});
      truck.AddComponent<Truck>().speed = 6;
      GameObject& pickups = s.CreateObject("Pickups");
      // All 300 pickups share one starting place, so their spread after the start comes from the
      // random offset alone.
      for (int i = 0; i < 300; ++i) {
        GameObject& d = pickups.CreateChild("Dollar " + std::to_string(i));
        d.transform().localPosition = {10.f, 2.f, 20.f};
        d.AddComponent<fxo_dollar_controller>();
      }
    });
  }
  // Loads `scene` in a new engine seeded with `seed` and runs its Starts.
  void Race(const std::string& scene, std::uint32_t seed) {
    CreateEngine();
    // Seeding comes before the load because the starts make their draws while the scene comes up;
    // a later seed would not affect them.
    engine->random().Seed(seed);
    engine->LoadScene(scene);
    Frames(2);
  }
  int Steps() const {
    // Rounds rather than truncates, since the float division can land just below a whole number
    // and lose a step.
    return static_cast<int>(std::lround(engine->time().fixedTime() / Time::kFixedDeltaTime));
  }
};

TEST_F(TrackProps, PadPushesEachCarEveryPhysicsStepItIsOnThePad) {
  struct Case {
    const char* car;
    float force;      // per step, along the car's forward axis
    int effectPlays;  // per step; -1: the car has no effect
  };
  const Case cases[] = {
      {"Player", SpeedUpController::kPlayerForce, 1},
      {"Rival", SpeedUpController::kRivalForce, 0},
      {"Parked", 0.f, 0},
      {"Bare", SpeedUpController::kPlayerForce, -1},  // no effect to play
  };
  // The cars are already on the pad during these first frames, so speed and play counts are taken
  // as a baseline and only later changes are judged.
  Start("PADS", 2);
  std::vector<float> v0;
  std::vector<int> plays0;
  auto effect = [&](const char* car) {
    GameObject* o = Object(car).FindChild("Effect");
    return o != nullptr ? o->GetComponent<ParticleSystem>()->playCount : -1;
  };
  for (const Case& c : cases) {
    const Rigidbody& body = Get<Rigidbody>(c.car);
    v0.push_back(Dot(body.velocity, body.transform().Forward()));
    plays0.push_back(effect(c.car));
  }
  // Physics steps and frames run at different rates, so the expected push is scaled by the steps
  // that really elapsed, not by the 15 frames.
  const int steps0 = Steps();
  Frames(15);
  const int steps = Steps() - steps0;
  // Guards against an empty pass: with no steps, every expected gain would be zero and the
  // comparisons would prove nothing.
  ASSERT_GT(steps, 20);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.car);
    const Rigidbody& body = Get<Rigidbody>(c.car);
    const Vec3 forward = body.transform().Forward();
    const float gained = Dot(body.velocity, forward) - v0[i];
    // Force times step time over mass gives the speed gained in one step, multiplied by the number
    // of steps. Parked has force 0 and so must gain nothing.
    EXPECT_NEAR(gained, static_cast<float>(steps) * c.force * Time::kFixedDeltaTime / kHeavy,
                1e-4f);
    // Taking out the forward part leaves sideways and vertical speed, which a push along the car's
    // axis must not create.
    EXPECT_NEAR((body.velocity - forward * Dot(body.velocity, forward)).Length(), 0.f, 1e-5f);
    // The -1 of Bare marks a missing effect, so there is no play count to compare. A count of 0 is
    // a real expectation: Rival has an effect that must stay silent.
    if (c.effectPlays >= 0) {
      EXPECT_EQ(effect(c.car) - plays0[i], steps * c.effectPlays);
    }
  }
  // A car model without a body has nothing to push.
  engine->DeliverTrigger(Object("Model"), Object("Pad"), TriggerPhase::Stay);
  // Reaching this line shows that the trigger call got through without a body; the check adds that
  // the controller did not create one.
  EXPECT_EQ(Object("Model").GetComponent<Rigidbody>(), nullptr);
}

TEST_F(TrackProps, PlatesShowTheStoredPlateFromTheNextSceneOn) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  for (const Case& c : {Case{"", "TARVIX"}, Case{"34 TDK 34", "34 TDK 34"}}) {
    SCOPED_TRACE(c.stored);
    store->Set(keys::plk, std::string(c.stored));
    Start("PLATES", 2);
    for (const char* car : {"Car 0/Plate", "Car 1/Plate"}) {
      EXPECT_EQ(Text(car), c.shown);
      // The component's own field is compared with the stored text, not with the shown one, so a
      // substitute put on the plate must not be written back into the field.
      EXPECT_EQ(GetField(Get<plaka>(car), "plk"), Value(c.stored));
    }
  }
  // Entered during a scene, a plate shows once the next scene starts.
  store->Set(keys::plk, std::string());
  Start("PLATES", 2);
  store->Set(keys::plk, std::string("DUKE 1"));
  Frames(5);
  EXPECT_EQ(Text("Car 0/Plate"), "TARVIX");
  engine->LoadScene("PLATES");
  Frames(2);
  EXPECT_EQ(Text("Car 0/Plate"), "DUKE 1");
  EXPECT_EQ(Text("Car 1/Plate"), "DUKE 1");
}

TEST_F(TrackProps, FlyerFollowsWhatTouchedItOnlyWhenTaggedFinishObjCar) {
  Start("FOLLOW", 1);
  const Vec3 balloonAt = Object("Balloon").transform().Position();
  const Vec3 idleAt = Object("Idle").transform().Position();
  Frames(3);
  EXPECT_EQ(Get<firewing>("Flyer").moveto.get(), &Object("CarA"));
  // 35 × 1/30 closes the whole gap in one frame: straight to 1.2 above the car.
  ExpectNear(Object("Flyer").transform().Position(), {0.f, 1.2f, 0.f});
  EXPECT_EQ(Get<firewing>("Balloon").moveto.get(), nullptr) << "touched, but not tagged";
  // Compared exactly, without tolerance: an unmoved object keeps its position bit for bit.
  EXPECT_EQ(Object("Balloon").transform().Position(), balloonAt);
  EXPECT_EQ(Get<firewing>("Idle").moveto.get(), nullptr) << "never touched";
  EXPECT_EQ(Object("Idle").transform().Position(), idleAt);

  // A later contact takes it over.
  engine->DeliverTrigger(Object("CarB"), Object("Flyer"), TriggerPhase::Enter);
  Frames(1);
  ExpectNear(Object("Flyer").transform().Position(), {30.f, 1.2f, 0.f});
  // Its target gone, it stays where it is.
  engine->Destroy(Object("CarB"));
  Frames(2);
  ExpectNear(Object("Flyer").transform().Position(), {30.f, 1.2f, 0.f});
}

TEST_F(TrackProps, CrowdShowsOneInFiveADifferentSetEachRace) {
  Race("CROWD", 11);
  const std::vector<int> first = ShownPeople(Object("Crowd"));
  std::vector<int> previous = first;
  int changed = 0;
  int shown = 0;
  constexpr int kRaces = 200;
  for (int race = 0; race < kRaces; ++race) {
    // Reloads in the same engine without seeding again, so the generator runs on and each race
    // gets fresh draws.
    engine->LoadScene("CROWD");
    Frames(2);
    const std::vector<int> set = ShownPeople(Object("Crowd"));
    shown += static_cast<int>(set.size());
    changed += set != previous ? 1 : 0;
    previous = set;
  }
  // Ten people at one in five average 2 per race. The spread of a single race is about 1.26, so
  // the average of 200 races strays by about 0.09, and 0.3 leaves more than three times that.
  EXPECT_NEAR(static_cast<double>(shown) / kRaces, 2.0, 0.3);
  // Two races in a row show the same crowd only by chance (about one in fifty).
  EXPECT_GT(changed, kRaces * 9 / 10);
  // The draws come from the engine's seeded generator: the same seed, the same crowd.
  Race("CROWD", 11);
  EXPECT_EQ(ShownPeople(Object("Crowd")), first);
}

TEST_F(TrackProps, CrowdWithoutPeopleOrWithGapsStarts) {
  // Entries of the list that are gone still take their draw; the crowd beside is unharmed.
  int lone = 0;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    Race("CROWD", seed);
    lone += Object("Gaps/Lone").ActiveSelf() ? 1 : 0;
  }
  // One in five over 100 seeds gives about 20 showings with a spread of 4. The wide bounds catch a
  // person who is shown in nearly every race or in none.
  EXPECT_GT(lone, 5);
  EXPECT_LT(lone, 40);
}

TEST_F(TrackProps, OnlyAWallTaggedPlayerTurnsTheCarRound) {
  struct Case {
    const char* wall;
    bool turns;
  };
  for (const Case& c :
       {Case{"Wall Player", true}, Case{"Wall PlayerCar", false}, Case{"Wall Untagged", false}}) {
    SCOPED_TRACE(c.wall);
    // The scene is loaded afresh for each wall, so one wall's turn cannot carry over into the next
    // case.
    Start("WALLS", 2);
    Transform& car = Object("Car").transform();
    const Vec3 forward = car.Forward();
    const Vec3 up = car.Up();
    const std::size_t before = log.Count();
    engine->DeliverCollision(Object("Car"), Object(c.wall), 8.f);
    // A half turn reverses the forward axis, giving a dot product of -1; an untouched car keeps 1.
    EXPECT_NEAR(Dot(car.Forward(), forward), c.turns ? -1.f : 1.f, 1e-4f);
    // Half a turn about the world's vertical would swing the tilted up axis by 20 degrees and give
    // about 0.94, far outside the tolerance.
    EXPECT_NEAR(Dot(car.Up(), up), 1.f, 1e-4f) << "about its own vertical axis";
    const auto lines = log.Since(before);
    const bool logged = std::any_of(lines.begin(), lines.end(),
                                    [](const LogLine& l) { return l.text == "tersss"; });
    EXPECT_EQ(logged, c.turns);
  }
}

TEST_F(TrackProps, RoadMarkingScrollsOnEvenFrames) {
  Start("ROAD", 2);
  const auto& marking = Get<wayPanelOffset>("Marking");
  ASSERT_EQ(marking.rend.get(), &Get<Renderer>("Marking"));
  // Held by reference, so each reading in the loop sees the offset the component has just written.
  const Material& material = Get<Renderer>("Marking").material;
  Vec2 last = material.GetTextureOffset("_MainTex");
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    const Vec2 now = material.GetTextureOffset("_MainTex");
    if (engine->time().frameCount() % 2 == 0) {
      // The offset follows from the clock, not from a running sum, so a skipped odd frame loses no
      // distance.
      EXPECT_FLOAT_EQ(now.x, -(engine->time().time() * 0.5f));
      EXPECT_NE(now.x, last.x);
    } else {
      EXPECT_EQ(now, last);
    }
    EXPECT_EQ(now.y, 0.f);
    last = now;
  }
  // A marking without a renderer has gone through the same frames with a null reference, so the
  // update must cope with that.
  EXPECT_EQ(Get<wayPanelOffset>("Unpainted").rend.get(), nullptr);
}

TEST_F(TrackProps, TruckDrivesAlongItsOwnForwardAxis) {
  Start("ROAD", 2);
  Transform& truck = Object("Truck").transform();
  const Vec3 from = truck.Position();
  const Vec3 forward = truck.Forward();
  Frames(30);  // one second
  const Vec3 moved = truck.Position() - from;
  EXPECT_NEAR(Dot(moved, forward), 6.f, 1e-3f);
  // The first check measures only the distance along the axis; this one also rules out drift to
  // the side or in height.
  EXPECT_NEAR((moved - forward * 6.f).Length(), 0.f, 1e-3f);
}

TEST_F(TrackProps, PickupsLandWithinAFourteenSquareAroundTheirPlace) {
  Race("ROAD", 3);
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const auto& dollar : Object("Pickups").Children()) {
    const Vec3 p = dollar->transform().Position();
    // The bounds are the starting place, 10 and 20, plus and minus 7 on each axis. The height
    // stays at 2.
    EXPECT_GE(p.x, 3.f);
    EXPECT_LE(p.x, 17.f);
    EXPECT_GE(p.z, 13.f);
    EXPECT_LE(p.z, 27.f);
    EXPECT_EQ(p.y, 2.f);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  }
  // These four checks prove the square is really filled. If draws are even, one pickup misses a
  // given one-unit edge strip 13 times in 14, so all 300 missing it is practically impossible.
  EXPECT_LT(minX, 4.f);
  EXPECT_GT(maxX, 16.f);
  EXPECT_LT(minZ, 14.f);
  EXPECT_GT(maxZ, 26.f);
  const Vec3 firstRace = Object("Pickups/Dollar 0").transform().Position();
  // No new seed here: the generator carries on, so the same pickup must land somewhere else.
  engine->LoadScene("ROAD");
  Frames(2);
  EXPECT_NE(Object("Pickups/Dollar 0").transform().Position(), firstRace);
}

}  // namespace
}  // namespace tdk::test
