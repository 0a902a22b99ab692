// The race's cameras in a real race scene, in portrait and in landscape: the countdown shows
// the grid with its rivals, and the chase view keeps the orientation's distance, height and
// pitch while showing the player's car, the road ahead of it and the pack.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/engine/camera.h"
#include "platform/kit/kit.h"
#include "state/keys.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class RaceCamera : public GameWorld {
 protected:
  RaceCamera() : GameWorld("race-camera", 1) {}

  void Load(bool landscape) {
    PlayerStore& s = *game_.store;
    s.Set(keys::currentmap, 0);
    s.Set(keys::stage, 1);
    s.Set(keys::currentLevel, 1);
    s.Set(keys::landscapemode, landscape ? 1 : 0);
    aspect_ = landscape ? 1280.f / 720.f : 720.f / 1280.f;
    game_.engine.LoadScene("ISTANBUL");
    game_.Step();
  }

  // Where `point` lands in the rig's picture: -1..1 across and up at the picture's edges;
  // nothing when it lies behind the camera.
  std::optional<Vec2> InPicture(Vec3 point) {
    const GameObject& rig = Object("VHKCam");
    const Vec3 local = rig.transform().Rotation().Inverse() * (point - rig.transform().Position());
    if (local.z <= 0.f) return std::nullopt;
    const Camera* lens = rig.GetComponent<Camera>();
    const float fov = lens != nullptr ? lens->fieldOfView : Camera{}.fieldOfView;
    const float up = std::tan(fov * 0.5f * 0.0174532925f);
    return Vec2{local.x / (local.z * up * aspect_), local.y / (local.z * up)};
  }
  bool Shows(Vec3 point) {
    const auto at = InPicture(point);
    return at && std::fabs(at->x) < 0.95f && std::fabs(at->y) < 0.95f;
  }
  int RivalsShown() {
    int shown = 0;
    for (const auto& rival : Object("AICars").Children())
      shown += Shows(rival->transform().Position()) ? 1 : 0;
    return shown;
  }

  float aspect_ = 1.f;
};

TEST_F(RaceCamera, CountdownShowsTheGridAndTheChaseViewTheCarTheRoadAheadAndThePack) {
  struct Case {
    const char* name;
    bool landscape;
    float distance, height, pitch;  // the orientation's chase values
  };
  for (const Case& c :
       {Case{"portrait", false, 3.f, 10.f, 5.f}, Case{"landscape", true, 6.f, 2.3f, 17.f}}) {
    SCOPED_TRACE(c.name);
    Load(c.landscape);
    // Into the countdown: the racers panel has gone, the intro camera moves.
    for (int i = 0; i < 30 * 15 && !Object("Canvas/Countdown").ActiveSelf(); ++i) Frames(1);
    ASSERT_TRUE(Object("Canvas/Countdown").ActiveSelf());
    ASSERT_EQ(Object("AICars").Children().size(), 6u);
    EXPECT_EQ(RivalsShown(), 6) << "the whole grid as the countdown begins";
    Frames(30 * 3);
    EXPECT_GE(RivalsShown(), 3) << "late in the countdown";

    for (int i = 0; i < 30 * 5 && game_.engine.FindWithTag("PlayerCar") == nullptr; ++i) Frames(1);
    GameObject* car = game_.engine.FindWithTag("PlayerCar");
    ASSERT_NE(car, nullptr);
    Frames(1);  // the chase camera starts
    const auto& chase = *Object("VHKCam").GetComponent<kit::ChaseCamera>();
    EXPECT_EQ(chase.mode, 0);
    EXPECT_EQ(chase.distance, c.distance);
    EXPECT_EQ(chase.height, c.height);
    EXPECT_EQ(chase.pitchAngle, c.pitch);
    for (int second = 1; second <= 4; ++second) {
      SCOPED_TRACE(second);
      Frames(30);
      const Transform& t = car->transform();
      Vec3 ahead = t.Forward() * 60.f;
      ahead.y = 0.f;
      const auto carAt = InPicture(t.Position());
      const auto aheadAt = InPicture(t.Position() + ahead);
      ASSERT_TRUE(carAt && aheadAt);
      EXPECT_TRUE(Shows(t.Position())) << "the player's car";
      EXPECT_TRUE(Shows(t.Position() + ahead)) << "the road 60 m ahead";
      EXPECT_LT(carAt->y, aheadAt->y - 0.2f) << "the road ahead above the car";
      if (second <= 2) {
        EXPECT_GE(RivalsShown(), 3) << "the pack as the race begins";
      }
    }
  }
}

}  // namespace
}  // namespace tdk::test
