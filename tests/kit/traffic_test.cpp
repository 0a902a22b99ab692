// Drivers among other cars and in trouble: a faster car passes a slower one where the road
// has room and follows it where it has none; a car stuck or turned round is put back on the
// road at the waypoint it passed last, facing along the route.

#include <gtest/gtest.h>

#include "tests/kit/kit_world.h"

namespace tdk::test {
namespace {

class Traffic : public KitWorld {
 protected:
  static float Apart(const GameObject& a, const GameObject& b) {
    const Vec3 d = a.transform().Position() - b.transform().Position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
};

TEST_F(Traffic, AFasterCarPassesWhereTheRoadHasRoomAndFollowsWhereItHasNone) {
  struct Case {
    float roadWidth;
    bool passes;
    float closest;  // nearest the two cars' centres may come
  };
  const Case cases[] = {{14.f, true, 2.5f}, {4.f, false, 5.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roadWidth);
    scenes = {};
    GameObject* fast = nullptr;
    GameObject* slow = nullptr;
    AddScene("Track", [&](Scene& s) {
      MakeTrack(s);
      slow = &MakeCar(s, "Slow", {-kStraight * 0.5f + 20.f, 0.f, -kRadius});
      fast = &MakeCar(s, "Fast");
      for (GameObject* car : {slow, fast}) {
        auto& ai = car->AddComponent<kit::AiDriver>();
        ai.cruiseSpeed = car == slow ? 8.f : 24.f;
        ai.roadWidth = c.roadWidth;
      }
    });
    Start("Track");
    float closest = INFINITY;
    for (int i = 0; i < 25 * 50; ++i) {
      Frames(1, kStep);
      closest = std::min(closest, Apart(*fast, *slow));
    }
    const auto passed = [](GameObject* car) { return car->GetComponent<GateLog>()->gates.size(); };
    if (c.passes) {
      EXPECT_GT(passed(fast), passed(slow) + 2) << "it got by and drove away";
    } else {
      EXPECT_LE(passed(fast), passed(slow)) << "it stayed behind";
    }
    EXPECT_GT(closest, c.closest) << "it never ran into the other car";
  }
}

TEST_F(Traffic, AStuckOrTurnedRoundCarIsPutBackOnTheRoadFacingAlongIt) {
  enum class Trouble { Stuck, TurnedRound };
  for (const Trouble trouble : {Trouble::Stuck, Trouble::TurnedRound}) {
    SCOPED_TRACE(trouble == Trouble::Stuck ? "stuck" : "turned round");
    scenes = {};
    GameObject* car = nullptr;
    GameObject* route = nullptr;
    AddScene("Track", [&](Scene& s) {
      route = &MakeTrack(s);
      car = &MakeCar(s);
      car->AddComponent<kit::AiDriver>().cruiseSpeed = 20.f;
    });
    Start("Track");
    Frames(4 * 50, kStep);  // on the lower straight
    auto* ai = car->GetComponent<kit::AiDriver>();
    auto* body = car->GetComponent<Rigidbody>();
    if (trouble == Trouble::Stuck) {
      body->isKinematic = true;  // held fast: the car cannot move whatever it asks
      body->velocity = {};
    } else {
      // Facing back the way it came, and kept so: a car that cannot turn on its own.
      car->transform().SetRotation(Quat::AngleAxis(-90.f, {0.f, 1.f, 0.f}));
      car->GetComponent<kit::Vehicle>()->Stop();
      car->GetComponent<kit::Vehicle>()->steerRate = 0.f;
    }
    const int passedLast = ai->NextWaypoint() - 1;
    Frames(static_cast<int>(2.5f * 50), kStep);
    EXPECT_EQ(ai->resets, 0) << "not within the first seconds";
    Frames(static_cast<int>(1.f * 50), kStep);
    ASSERT_EQ(ai->resets, 1);
    if (trouble == Trouble::Stuck) {
      // Put back while still held: it stands where it was put.
      const GameObject* waypoint = route->FindChild("Waypoint " + std::to_string(passedLast));
      ASSERT_NE(waypoint, nullptr);
      const Vec3 off = car->transform().Position() - waypoint->transform().Position();
      EXPECT_LT(off.Length(), 0.01f);
    }
    EXPECT_NEAR(Heading(*car), 90.f, 20.f) << "facing along the lower straight (+x)";
    EXPECT_EQ(ai->NextWaypoint(), passedLast + 1);
  }
}

}  // namespace
}  // namespace tdk::test
