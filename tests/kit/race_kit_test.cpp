/*
 * Runs the vehicle kit's spawner, cameras, replay recorder and rig animation in a headless engine
 * and checks the transforms and state they leave behind. Each test describes a scene in a callback
 * that also hands out raw pointers to the objects it makes; Start loads that scene, and the
 * pointers are used after it. From there a test calls a component directly or by method name, or
 * steps frames, and compares the result. The tags come from the fixture's names, which ties the
 * objects in a scene to the kit code that looks them up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "tests/kit/kit_world.h"

namespace tdk::test {
namespace {

using ::testing::ElementsAre;

class RaceKit : public KitWorld {};

TEST_F(RaceKit, SpawnerPutsTheSelectedCarOnTheSpawnPointAsThePlayerCar) {
  struct Case {
    const char* name;
    int selected;
    std::optional<bool> autopilotService;  // nullopt: the app registered none
    bool spawns;
    bool autopilot;
  };
  // The list built below holds Coupe at 0 and Pickup at 1, so 2 is the first index past its end.
  const Case cases[] = {
      {"headless run", 1, true, true, true},
      {"--no-autopilot", 1, false, true, false},
      {"no settings service", 0, std::nullopt, true, false},
      {"index past the list", 2, true, false, false},
      {"negative index", -1, true, false, false},
  };
  kit::DriveSettings drive;  // outlives every engine below
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scenes = {};
    kit::CarSpawner* spawner = nullptr;
    GameObject* spawn = nullptr;
    AddScene("Track", [&](Scene& s) {
      GameObject& garage = s.CreateObject("Garage");
      std::vector<Ref<GameObject>> templates;
      for (const char* name : {"Coupe", "Pickup"}) {
        GameObject& car = garage.CreateChild(name);
        car.AddComponent<Rigidbody>();
        car.AddComponent<BoxCollider>();
        car.AddComponent<kit::Vehicle>();
        car.SetActive(false);
        templates.emplace_back(&car);
      }
      spawn = &s.CreateObject("Spawn 0");
      // Off the origin and turned, so a copy left at a default pose fails the comparisons below.
      spawn->transform().localPosition = {12.f, 0.5f, -40.f};
      spawn->transform().localRotation = Quat::AngleAxis(30.f, {0.f, 1.f, 0.f});
      spawner = &s.CreateObject("VHK_Canvas").AddComponent<kit::CarSpawner>();
      spawner->vehicles = templates;
      spawner->spawnPoint = spawn;
    });
    Start("Track");
    // Start makes a new engine for each case, so the nullopt case runs without the service even
    // though earlier cases registered the same object.
    if (c.autopilotService) {
      drive.autopilot = *c.autopilotService;
      engine->SetService<kit::DriveSettings>(&drive);
    }
    spawner->selectedVehicle = c.selected;
    GameObject* car = spawner->Spawn();
    ASSERT_EQ(car != nullptr, c.spawns);
    // A refused index must give null and leave no object with the player tag; the checks after
    // this block dereference car.
    if (!c.spawns) {
      EXPECT_EQ(engine->FindWithTag(names.playerCarTag), nullptr);
      continue;
    }
    EXPECT_EQ(engine->FindWithTag(names.playerCarTag), car);
    EXPECT_EQ(car->Name(), c.selected == 1 ? "Pickup(Clone)" : "Coupe(Clone)");
    // The template is an inactive child of Garage, while the copy must be an active root object.
    EXPECT_EQ(car->Parent(), nullptr);
    EXPECT_TRUE(car->ActiveInHierarchy());
    EXPECT_EQ(car->transform().Position(), spawn->transform().Position());
    EXPECT_EQ(car->transform().Rotation(), spawn->transform().Rotation());
    ASSERT_NE(car->GetComponent<kit::PlayerDriver>(), nullptr);
    EXPECT_EQ(car->GetComponent<kit::PlayerDriver>()->autopilot, c.autopilot);
    EXPECT_EQ(engine->physics().BodyCount(), 1u);  // the copy, not the hidden templates
  }
}

TEST_F(RaceKit, SwitchCameraAdvancesTheChaseCameraFoundByItsTag) {
  kit::ChaseCamera* camera = nullptr;
  kit::ControlPanel* panel = nullptr;
  AddScene("Track", [&](Scene& s) {
    GameObject& rig = s.CreateObject("Rig");
    rig.SetTag(names.cameraRigTag);
    camera = &rig.AddComponent<kit::ChaseCamera>();
    camera->SetEnabled(false);  // as before the race start
    panel = &s.CreateObject("VHK_Canvas").AddComponent<kit::ControlPanel>();
  });
  Start("Track");
  std::vector<int> modes;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(CallMethod(*panel, "SwitchCamera", {}).ok);
    modes.push_back(camera->mode);
  }
  // The mode starts at 0 and wraps after 3; the fifth call shows that the cycle goes on past the
  // wrap. The camera component stays disabled throughout.
  EXPECT_THAT(modes, ElementsAre(1, 2, 3, 0, 1));
  EXPECT_EQ(panel->chaseCamera.get(), camera);
}

TEST_F(RaceKit, ChaseCameraSitsBehindThePlayerCarAndLooksAtIt) {
  GameObject* rig = nullptr;
  GameObject* car = nullptr;
  AddScene("Track", [&](Scene& s) {
    rig = &s.CreateObject("Rig");
    rig->AddComponent<kit::ChaseCamera>();
    car = &MakeCar(s, "Car", {});
    // The tag is the only link the test makes between camera and car; no target is assigned.
    car->SetTag(names.playerCarTag);
    car->GetComponent<kit::Vehicle>()->input.throttle = 1.f;
  });
  Start("Track");
  // Three seconds at 50 steps a second, under full throttle.
  Frames(150, kStep);
  const Vec3 carPosition = car->transform().Position();
  const Vec3 toCamera = rig->transform().Position() - carPosition;
  const Vec3 carForward = car->transform().Forward();
  EXPECT_LT(Dot(toCamera, carForward), -3.f);  // behind
  EXPECT_GT(toCamera.y, 1.f);                  // above
  // A dot product of 0.9 allows about 26 degrees between the two headings.
  EXPECT_GT(Dot(rig->transform().Forward(), carForward), 0.9f);
}

TEST_F(RaceKit, ReplayPlaysTheRecordedPosesFromTheFirstFrameAndStopsOnTheSecondToggle) {
  GameObject* car = nullptr;
  kit::ReplayRecorder* recorder = nullptr;
  AddScene("Track", [&](Scene& s) {
    MakeTrack(s);
    car = &MakeCar(s);
    car->AddComponent<kit::AiDriver>().cruiseSpeed = 20.f;
    recorder = &s.CreateObject("VHK_Canvas").AddComponent<kit::ReplayRecorder>();
  });
  Start("Track");
  Frames(50, kStep);  // rolling by the time the race starts
  struct Seen {
    Vec3 position;
    Quat rotation;
  };
  auto pose = [&] { return Seen{car->transform().Position(), car->transform().Rotation()}; };
  const Seen atStart = pose();
  ASSERT_TRUE(CallMethod(*recorder, "ToggleRecording", {}).ok);
  std::vector<Seen> race;
  for (int i = 0; i < 200; ++i) {
    Frames(1, kStep);
    // race[i] is the pose after step i + 1, so frame 120 of the recording is compared with
    // race[119], and frame 0 with atStart.
    race.push_back(pose());
  }
  EXPECT_EQ(recorder->FrameCount(), 200);

  // A failed ASSERT in here returns from the lambda only, and the test carries on after the call.
  auto expectReplayFromTheStart = [&](int steps) {
    // Frame 0 is the world when recording began; frame k, the world after the race's step k.
    ASSERT_TRUE(recorder->IsPlaying());
    EXPECT_EQ(recorder->PlaybackFrame(), 0);
    EXPECT_EQ(car->transform().Position(), atStart.position);
    for (int k = 1; k <= steps; ++k) {
      Frames(1, kStep);
      ASSERT_EQ(recorder->PlaybackFrame(), k);
      const Seen& expected = race[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(car->transform().Position(), expected.position) << "frame " << k;
      // Rotations are stored packed, to far under a hundredth of a degree.
      EXPECT_LT(Quat::Angle(car->transform().Rotation(), expected.rotation), 0.01f)
          << "frame " << k;
    }
  };
  // Pressed while the recording is still running, so this also checks that playback ends it.
  recorder->TogglePlayback();
  EXPECT_FALSE(recorder->IsRecording());
  expectReplayFromTheStart(120);

  // The second press stops it: the car is its driver's again and drives off.
  recorder->TogglePlayback();
  EXPECT_FALSE(recorder->IsPlaying());
  const Vec3 released = car->transform().Position();
  Frames(50, kStep);
  // The frame number stays where playback stopped while the car drives on for a second.
  EXPECT_EQ(recorder->PlaybackFrame(), 120);
  EXPECT_GT((car->transform().Position() - released).Length(), 1.f);

  // Two presses in a row (watching the replay again) start over from the first frame.
  recorder->TogglePlayback();
  Frames(30, kStep);
  recorder->TogglePlayback();
  // The press before this one stops the replay at frame 30; this one must begin at frame 0, not
  // resume.
  recorder->TogglePlayback();
  expectReplayFromTheStart(10);
  EXPECT_EQ(recorder->FrameCount(), 200);
}

TEST_F(RaceKit, RigAnimationMovesTheRigInItsOwnAxesWhileEnabled) {
  GameObject* rig = nullptr;
  kit::RigAnimation* animation = nullptr;
  AddScene("Track", [&](Scene& s) {
    rig = &s.CreateObject("Rig");
    rig->transform().localRotation = Quat::AngleAxis(90.f, {0.f, 1.f, 0.f});
    animation = &rig->AddComponent<kit::RigAnimation>();
    // The 90 degree yaw turns the rig's own +z into world +x, so 3 m/s for one second ends at x =
    // 3. Movement along world axes would leave x at 0.
    animation->velocity = {0.f, 0.f, 3.f};
  });
  Start("Track");
  Frames(30);  // one second
  EXPECT_NEAR(rig->transform().Position().x, 3.f, 1e-3f);
  animation->SetEnabled(false);
  Frames(30);
  // Had the disabled component kept moving the rig, x would be 6 by now.
  EXPECT_NEAR(rig->transform().Position().x, 3.f, 1e-3f);
}

}  // namespace
}  // namespace tdk::test
