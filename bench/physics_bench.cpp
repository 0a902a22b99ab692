// The physics and kit cost of a race: 7 cars (a body box and four wheel boxes each) on level
// ground round a loop of 60 waypoint gates, the AI driving six of them and the autopilot the
// seventh, the replay recording, the chase camera following.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "content/game_names.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/kit/kit.h"

namespace {

constexpr int kCars = 7;
constexpr int kGates = 60;
constexpr float kStep = tdk::Time::kFixedDeltaTime;

// A stadium loop: two 300 m straights joined by 60 m turns, one gate every ~12 m of turn and
// ~30 m of straight.
void BuildTrack(tdk::Scene& s) {
  tdk::GameObject& container = s.CreateObject("Waypoints Container");
  std::vector<tdk::Vec3> points;
  const float half = 150.f;
  const float radius = 60.f;
  for (int i = 0; i < 10; ++i)
    points.push_back({-half + 30.f * static_cast<float>(i), 0.f, -radius});
  for (int k = 0; k < 20; ++k) {
    const float a = -1.5707963f + 3.1415926f * static_cast<float>(k) / 20.f;
    points.push_back({half + radius * std::cos(a), 0.f, radius * std::sin(a)});
  }
  for (int i = 0; i < 10; ++i) points.push_back({half - 30.f * static_cast<float>(i), 0.f, radius});
  for (int k = 0; k < 20; ++k) {
    const float a = 1.5707963f + 3.1415926f * static_cast<float>(k) / 20.f;
    points.push_back({-half + radius * std::cos(a), 0.f, radius * std::sin(a)});
  }
  for (int i = 0; i < kGates; ++i) {
    const tdk::Vec3 along = points[static_cast<std::size_t>((i + 1) % kGates)] -
                            points[static_cast<std::size_t>((i + kGates - 1) % kGates)];
    tdk::GameObject& gate = container.CreateChild("Waypoint " + std::to_string(i));
    gate.SetTag("Checkpoint");
    gate.transform().localPosition = points[static_cast<std::size_t>(i)];
    gate.transform().localRotation =
        tdk::Quat::AngleAxis(std::atan2(along.x, along.z) * 57.2957795f, {0.f, 1.f, 0.f});
    auto& box = gate.AddComponent<tdk::BoxCollider>();
    box.size = {16.f, 4.f, 2.f};
    box.isTrigger = true;
  }
}

tdk::GameObject& BuildCar(tdk::Scene& s, int index) {
  tdk::GameObject& car = s.CreateObject("Car " + std::to_string(index));
  car.transform().localPosition = {-150.f - 8.f * static_cast<float>(index), 0.f,
                                   -60.f + 3.f * static_cast<float>(index % 2)};
  car.transform().localRotation = tdk::Quat::AngleAxis(90.f, {0.f, 1.f, 0.f});
  car.AddComponent<tdk::Rigidbody>().mass = 1200.f;
  car.AddComponent<tdk::BoxCollider>().size = {1.8f, 1.4f, 4.2f};
  for (int w = 0; w < 4; ++w) {
    tdk::GameObject& wheel = car.CreateChild("Wheel");
    wheel.transform().localPosition = {w % 2 == 0 ? -0.8f : 0.8f, -0.4f, w < 2 ? 1.4f : -1.4f};
    wheel.AddComponent<tdk::BoxCollider>().size = {0.3f, 0.7f, 0.7f};
  }
  car.AddComponent<tdk::kit::Vehicle>().topSpeed = 45.f;
  if (index == 0) {
    car.SetTag("PlayerCar");
    auto& player = car.AddComponent<tdk::kit::PlayerDriver>();
    player.autopilot = true;
    player.cruiseSpeed = 30.f;
  } else {
    car.AddComponent<tdk::kit::AiDriver>().cruiseSpeed = 24.f + static_cast<float>(index);
  }
  return car;
}

struct Race {
  tdk::Log log;
  tdk::kit::Handling handling;
  std::unique_ptr<tdk::Engine> engine;
  tdk::kit::ReplayRecorder* recorder = nullptr;

  Race() {
    log.SetEcho(false);
    tdk::SceneRegistry scenes;
    scenes.Add("Race", [this](tdk::Scene& s) {
      BuildTrack(s);
      float rest = 0.f;
      for (int i = 0; i < kCars; ++i)
        rest = BuildCar(s, i).GetComponent<tdk::kit::Vehicle>()->RestHeight();
      // Level ground where the cars stand on their wheels.
      tdk::GameObject& ground = s.CreateObject("Ground");
      ground.transform().localPosition = {0.f, -rest - 0.5f, 0.f};
      ground.AddComponent<tdk::BoxCollider>().size = {2000.f, 1.f, 2000.f};
      tdk::GameObject& rig = s.CreateObject("VHKCam");
      rig.SetTag("VHKCam");
      rig.AddComponent<tdk::kit::ChaseCamera>();
      recorder = &s.CreateObject("VHK_Canvas").AddComponent<tdk::kit::ReplayRecorder>();
    });
    engine = std::make_unique<tdk::Engine>(log, std::move(scenes));
    engine->SetService<tdk::kit::Handling>(&handling);
    tdk::RegisterGameNames(*engine);
    engine->LoadScene("Race");
    engine->Frame(kStep);
    engine->Frame(kStep);
    recorder->ToggleRecording();
  }
};

// One fixed step of the whole race: drivers, cars, replay, physics and contacts.
void BM_RaceFixedStep(benchmark::State& state) {
  Race race;
  for (int i = 0; i < 500; ++i) race.engine->Frame(kStep);  // cars spread along the loop
  for (auto _ : state) race.engine->Frame(kStep);
  state.counters["bodies"] = static_cast<double>(race.engine->physics().BodyCount());
  state.counters["colliders"] = static_cast<double>(race.engine->physics().ColliderCount());
}
BENCHMARK(BM_RaceFixedStep);

// The physics step alone, every car parked inside a gate: detection plus a Stay each step.
void BM_PhysicsStepAllInContact(benchmark::State& state) {
  Race race;
  int i = 0;
  race.engine->ForEachObject(false, [&](tdk::GameObject& o) {
    auto* body = o.GetComponent<tdk::Rigidbody>();
    if (body == nullptr) return true;
    const tdk::GameObject* gate =
        race.engine->Find("Waypoint " + std::to_string((i++ * 9) % kGates));
    o.transform().SetPosition(gate->transform().Position());
    body->velocity = {};
    body->isKinematic = true;
    return true;
  });
  for (int k = 0; k < 2; ++k) race.engine->physics().Step(kStep);
  for (auto _ : state) race.engine->physics().Step(kStep);
  state.counters["contacts"] = static_cast<double>(race.engine->physics().ContactCount());
}
BENCHMARK(BM_PhysicsStepAllInContact);

// A 100 s race at the headless 30 frames a second, from the start: how much faster than
// real time it runs.
void BM_HeadlessRace100s(benchmark::State& state) {
  double simulated = 0.0;
  for (auto _ : state) {
    Race race;
    for (int frame = 0; frame < 3000; ++frame) race.engine->Frame(1.f / 30.f);
    simulated += 100.0;
    benchmark::DoNotOptimize(race.recorder->FrameCount());
  }
  state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRace100s)->Unit(benchmark::kMillisecond);

}  // namespace
