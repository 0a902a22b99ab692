// The replay: every car's pose and wheels recorded each fixed step, played back from the
// first frame at the game clock's pace, gliding between recorded steps.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/kit/kit_world.h"

namespace tdk::test {
namespace {

struct Snapshot {
  Vec3 position;
  Quat rotation;
  std::array<kit::WheelState, 4> wheels;
};

Snapshot Take(const GameObject& car) {
  return {car.transform().Position(), car.transform().Rotation(),
          car.GetComponent<kit::Vehicle>()->wheels};
}

// Degrees from a to b the short way round.
float Turn(float a, float b) { return std::remainder(b - a, 360.f); }

// Degrees between two rotations, precise near zero (where an arc cosine is not).
float Between(Quat a, Quat b) {
  const Quat d = a.Inverse() * b;
  return 2.f * std::atan2(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), std::fabs(d.w)) *
         57.2957795f;
}

class Replay : public KitWorld {
 protected:
  // Two AI cars on the loop (one through the first turn, so it yaws and its wheels steer)
  // and a car that stands. The recorder comes first, as in a race, where the cars join
  // later: it takes each step's wheels before their Vehicles turn them.
  void Build(bool withStanding = true) {
    AddScene("Track", [&](Scene& s) {
      recorder = &s.CreateObject("VHK_Canvas").AddComponent<kit::ReplayRecorder>();
      MakeTrack(s);
      cars.push_back(&MakeCar(s, "Fast"));
      cars.back()->AddComponent<kit::AiDriver>().cruiseSpeed = 30.f;
      cars.push_back(&MakeCar(s, "Slow", {-kStraight * 0.5f - 16.f, 0.f, -kRadius}));
      cars.back()->AddComponent<kit::AiDriver>().cruiseSpeed = 12.f;
      if (withStanding) cars.push_back(&MakeCar(s, "Standing", {0.f, 0.f, 0.f}));
    });
    Start("Track");
    Frames(250, kStep);  // the fast car at full speed, 30 m short of the first turn
  }

  // Records `steps` fixed steps, one a frame; recorded[k][car] is frame k of the recording.
  void Record(int steps) {
    recorder->ToggleRecording();
    for (int k = 0; k < steps; ++k) {
      std::vector<Snapshot>& now = recorded.emplace_back();
      for (const GameObject* car : cars) now.push_back(Take(*car));
      Frames(1, kStep);
    }
  }

  // What recording time `steps` (a fraction between two frames) should show.
  void ExpectShows(double steps, const char* what) {
    const auto k = static_cast<std::size_t>(std::floor(steps));
    const float f = static_cast<float>(steps - static_cast<double>(k));
    ASSERT_LT(k + 1, recorded.size());
    for (std::size_t c = 0; c < cars.size(); ++c) {
      SCOPED_TRACE(std::string(what) + " " + cars[c]->Name() + " at " + std::to_string(steps));
      const Snapshot& a = recorded[k][c];
      const Snapshot& b = recorded[k + 1][c];
      const Snapshot shown = Take(*cars[c]);
      const Vec3 p = a.position + (b.position - a.position) * f;
      if (f == 0.f) {
        EXPECT_EQ(shown.position, a.position);
      } else {
        EXPECT_NEAR((shown.position - p).Length(), 0.f, 1e-4f);
      }
      EXPECT_LT(Between(shown.rotation, Quat::Slerp(a.rotation, b.rotation, f)), 0.01f);
      for (std::size_t w = 0; w < 4; ++w) {
        const kit::WheelState& wa = a.wheels[w];
        const kit::WheelState& wb = b.wheels[w];
        EXPECT_NEAR(shown.wheels[w].steer, wa.steer + (wb.steer - wa.steer) * f, 0.01f);
        EXPECT_NEAR(shown.wheels[w].compression,
                    wa.compression + (wb.compression - wa.compression) * f, 1e-4f);
        EXPECT_NEAR(Turn(wa.spin + Turn(wa.spin, wb.spin) * f, shown.wheels[w].spin), 0.f, 0.01f);
      }
    }
  }

  std::vector<GameObject*> cars;
  kit::ReplayRecorder* recorder = nullptr;
  std::vector<std::vector<Snapshot>> recorded;
};

TEST_F(Replay, PlaybackPutsEveryCarWhereItWasAtAnyFrameRate) {
  Build();
  Record(150);
  // The recording is worth checking: the fast car turns and steers, every car's wheels roll.
  const Snapshot& first = recorded.front()[0];
  const Snapshot& last = recorded.back()[0];
  ASSERT_GT(Quat::Angle(first.rotation, last.rotation), 10.f);
  ASSERT_GT(std::fabs(recorded[120][0].wheels[0].steer), 1.f);
  ASSERT_GT(std::fabs(Turn(recorded[50][1].wheels[2].spin, recorded[51][1].wheels[2].spin)), 1.f);

  struct Case {
    const char* name;
    float frame;  // seconds a frame
    int frames;
  };
  const Case cases[] = {
      {"a step a frame", kStep, 60},
      {"two frames a step", kStep / 2.f, 90},
      {"a step and a half a frame", kStep * 1.5f, 60},
      {"a long frame of five steps", kStep * 5.f, 20},
  };
  for (const Case& c : cases) {
    recorder->TogglePlayback();
    ASSERT_TRUE(recorder->IsPlaying()) << c.name;
    ExpectShows(0.0, c.name);  // the first frame at once
    for (int i = 1; i <= c.frames; ++i) {
      Frames(1, c.frame);
      // The clock's float frames add up to a hair off a whole step: that is the step.
      double steps = static_cast<double>(i) * c.frame / kStep;
      if (std::fabs(steps - std::round(steps)) < 1e-4) steps = std::round(steps);
      ExpectShows(steps, c.name);
      EXPECT_EQ(recorder->PlaybackFrame(), static_cast<int>(std::floor(steps)));
    }
    recorder->TogglePlayback();
  }
}

TEST_F(Replay, PlaybackHoldsTheCarsAndLoopsAtTheEnd) {
  Build();
  Record(40);
  recorder->TogglePlayback();
  for (const GameObject* car : cars) EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic);
  // Past the last frame it starts over from the first.
  Frames(39, kStep);
  EXPECT_EQ(recorder->PlaybackFrame(), 39);
  Frames(1, kStep);
  EXPECT_EQ(recorder->PlaybackFrame(), 0);
  ExpectShows(0.0, "looped");
  // Stopping hands the bodies back as they were.
  recorder->TogglePlayback();
  for (const GameObject* car : cars) EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic);
  // Playing stops a recording under way and keeps what it held.
  recorder->ToggleRecording();
  Frames(5, kStep);
  recorder->TogglePlayback();
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(recorder->FrameCount(), 5);
}

TEST_F(Replay, ACarThatLeavesAndComesBackIsPosedOnlyWhenItWasRecorded) {
  Build();
  GameObject* slow = cars[1];
  recorder->ToggleRecording();
  std::vector<Vec3> seen;
  for (int k = 0; k < 60; ++k) {
    if (k == 20) slow->SetActive(false);
    if (k == 35) slow->SetActive(true);
    seen.push_back(slow->transform().Position());
    Frames(1, kStep);
  }
  recorder->TogglePlayback();
  // While it was away nothing was recorded: the replay leaves it at its last recorded pose.
  Frames(19, kStep);
  EXPECT_EQ(slow->transform().Position(), seen[19]);
  Frames(10, kStep);
  EXPECT_EQ(slow->transform().Position(), seen[19]);
  // Back in the race, it is posed again from its second stretch of the recording.
  Frames(11, kStep);
  EXPECT_EQ(recorder->PlaybackFrame(), 40);
  EXPECT_EQ(slow->transform().Position(), seen[40]);
  EXPECT_NE(seen[40], seen[19]);
}

TEST_F(Replay, AWholeRaceOfSevenCarsStaysSmall) {
  AddScene("Track", [&](Scene& s) {
    MakeTrack(s);
    for (int i = 0; i < 7; ++i) {
      GameObject& car =
          MakeCar(s, "Car " + std::to_string(i),
                  {-kStraight * 0.5f - 6.f - 8.f * static_cast<float>(i), 0.f, -kRadius});
      car.AddComponent<kit::AiDriver>().cruiseSpeed = 20.f + static_cast<float>(i);
    }
    recorder = &s.CreateObject("VHK_Canvas").AddComponent<kit::ReplayRecorder>();
  });
  Start("Track");
  recorder->ToggleRecording();
  constexpr int kSteps = 150 * 50;  // 150 s
  Frames(kSteps, kStep);
  recorder->ToggleRecording();
  ASSERT_EQ(recorder->FrameCount(), kSteps);
  const double perStep = static_cast<double>(recorder->RecordedBytes()) / kSteps;
  RecordProperty("bytesPerStep", std::to_string(perStep));
  // Seven cars' transforms and four wheels each: under 50 bytes a car.
  EXPECT_LT(perStep, 7 * 50.0);
  EXPECT_GT(perStep, 7 * 12.0);  // at least the positions
}

}  // namespace
}  // namespace tdk::test
