// The driving camera's modes: each a view of its own, cut to when switched, the chase views
// following the car smoothly and the bonnet view riding on it.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/kit/kit_world.h"

namespace tdk::test {
namespace {

class ChaseModes : public KitWorld {
 protected:
  void Build() {
    AddScene("Track", [&](Scene& s) {
      rig = &s.CreateObject("Rig");
      camera = &rig->AddComponent<kit::ChaseCamera>();
      car = &MakeCar(s, "Car", {0.f, 0.f, 0.f});
      car->SetTag(names.playerCarTag);
    });
    Start("Track");
  }
  // The camera's place in the car's level axes (x right, y up, z forward): the views turn
  // with the car's heading only, not with its pitch or roll on the springs.
  Vec3 FromCar() const {
    const Vec3 ahead = car->transform().Forward();
    const Quat heading =
        Quat::AngleAxis(std::atan2(ahead.x, ahead.z) * 57.2957795f, {0.f, 1.f, 0.f});
    return heading.Inverse() * (rig->transform().Position() - car->transform().Position());
  }
  // Degrees the camera looks down.
  float Pitch() const {
    const Vec3 f = rig->transform().Forward();
    return std::atan2(-f.y, std::hypot(f.x, f.z)) * 57.2957795f;
  }

  GameObject* rig = nullptr;
  GameObject* car = nullptr;
  kit::ChaseCamera* camera = nullptr;
};

TEST_F(ChaseModes, EachModeIsAViewOfItsOwnThatTheSwitchCutsTo) {
  Build();
  struct Case {
    const char* name;
    Vec3 place;     // in the car's axes
    float pitchLo;  // degrees it looks down, at least
    float pitchHi;  // and at most
  };
  const Case cases[] = {
      {"far chase", {0.f, 2.6f, -6.5f}, 7.f, 11.f},
      {"near chase", {0.f, 1.9f, -4.5f}, 4.f, 8.f},
      {"high", {0.f, 7.f, -11.f}, 18.f, 25.f},
      {"bonnet", {0.f, 1.15f, 0.4f}, 0.5f, 4.f},
  };
  for (int round = 0; round < 2; ++round) {  // the switch wraps back to the first mode
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Frames(1, kStep);  // standing car: the cut places the camera at once and it stays
      const Vec3 at = FromCar();
      EXPECT_NEAR(at.x, c.place.x, 1e-3f);
      EXPECT_NEAR(at.y, c.place.y, 1e-3f);
      EXPECT_NEAR(at.z, c.place.z, 1e-3f);
      EXPECT_GE(Pitch(), c.pitchLo);
      EXPECT_LE(Pitch(), c.pitchHi);
      camera->NextMode();
    }
  }
}

TEST_F(ChaseModes, ChaseViewsTrailTheCarSmoothlyAndTheBonnetRidesOnIt) {
  Build();
  car->GetComponent<kit::Vehicle>()->input.throttle = 1.f;
  struct Case {
    const char* name;
    int mode;
    bool lags;
  };
  const Case cases[] = {
      {"far chase", 0, true}, {"near chase", 1, true}, {"high", 2, true}, {"bonnet", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (camera->mode != c.mode) camera->NextMode();
    const Vec3 place = c.mode == 0 ? Vec3{0.f, camera->height, -camera->distance}
                                   : camera->offsets[static_cast<std::size_t>(c.mode)];
    std::vector<float> behind;  // m the camera trails its place, frame by frame
    for (int i = 0; i < 60; ++i) {
      Frames(1, kStep);
      behind.push_back(place.z - FromCar().z);
    }
    ASSERT_GT(car->GetComponent<kit::Vehicle>()->Speed(), 5.f);
    if (c.lags) {
      // The gap opens gradually with the speed, never with a jump of more than a frame's
      // travel.
      EXPECT_GT(behind.back(), 0.5f);
      for (std::size_t i = 1; i < behind.size(); ++i)
        EXPECT_LT(std::fabs(behind[i] - behind[i - 1]), 0.5f) << i;
    } else {
      EXPECT_NEAR(behind.back(), 0.f, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace tdk::test
