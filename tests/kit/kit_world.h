#pragma once
// A headless world with a small track for the vehicle kit: level ground, a stadium loop of
// numbered waypoint gates and cars that log the gates they drive through.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "tests/engine/world_fixture.h"

namespace tdk::test {

/// Logs the number of each waypoint gate the car enters, with the time it did.
class GateLog : public Behaviour<GateLog> {
 public:
  static constexpr std::string_view kTypeName = "GateLog";
  static void Bind(Binder<GateLog>&) {}
  void OnTriggerEnter(GameObject& other) override {
    if (const auto number = kit::WaypointNumber(other.Name())) {
      gates.push_back(*number);
      times.push_back(engine().time().fixedTime());
    }
  }
  std::vector<int> gates;
  std::vector<float> times;
};

class KitWorld : public World {
 protected:
  /// Creates the engine with this world's names and loads `first` (one frame runs the load).
  Engine& Start(const std::string& first) {
    World::Start(first);
    engine->SetService<kit::GameNames>(&names);
    return *engine;
  }

  static constexpr float kStep = Time::kFixedDeltaTime;  // one fixed step a frame
  static constexpr float kStraight = 120.f;              // m of each straight
  static constexpr float kRadius = 35.f;                 // m of each end turn

  // A stadium loop of 28 gates, run from the left end of the lower straight toward +x:
  // numbered gates 10 m wide, added out of order, and a child with no number.
  GameObject& MakeTrack(Scene& s) {
    GameObject& container = s.CreateObject(names.routeContainer);
    std::vector<Vec3> points;
    const float half = kStraight * 0.5f;
    for (float x = -half; x < half; x += 20.f) points.push_back({x, 0.f, -kRadius});
    for (int k = 0; k < 8; ++k) {
      const float a = -1.5707963f + 3.1415926f * static_cast<float>(k) / 8.f;
      points.push_back({half + kRadius * std::cos(a), 0.f, kRadius * std::sin(a)});
    }
    for (float x = half; x > -half; x -= 20.f) points.push_back({x, 0.f, kRadius});
    for (int k = 0; k < 8; ++k) {
      const float a = 1.5707963f + 3.1415926f * static_cast<float>(k) / 8.f;
      points.push_back({-half + kRadius * std::cos(a), 0.f, kRadius * std::sin(a)});
    }
    waypointCount = static_cast<int>(points.size());
    container.CreateChild("Props");
    for (int j = 0; j < waypointCount; ++j) {
      const int i = (j * 11) % waypointCount;  // 11 is prime to 28: every gate, shuffled
      const Vec3 along = points[static_cast<std::size_t>((i + 1) % waypointCount)] -
                         points[static_cast<std::size_t>((i + waypointCount - 1) % waypointCount)];
      GameObject& gate = container.CreateChild("Waypoint " + std::to_string(i));
      gate.SetTag("Checkpoint");
      gate.transform().localPosition = points[static_cast<std::size_t>(i)];
      gate.transform().localRotation =
          Quat::AngleAxis(std::atan2(along.x, along.z) * 57.2957795f, {0.f, 1.f, 0.f});
      auto& box = gate.AddComponent<BoxCollider>();
      box.size = {10.f, 4.f, 2.f};
      box.isTrigger = true;
    }
    return container;
  }

  // A car at the start of the lower straight, facing along it (+x), a little before gate 0,
  // standing on the ground (made with the first car, so that this car stands at `at`).
  GameObject& MakeCar(Scene& s, std::string name = "Car",
                      Vec3 at = {-kStraight * 0.5f - 6.f, 0.f, -kRadius}) {
    GameObject& car = s.CreateObject(std::move(name));
    car.transform().localPosition = at;
    car.transform().localRotation = Quat::AngleAxis(90.f, {0.f, 1.f, 0.f});
    car.AddComponent<Rigidbody>().mass = 1200.f;
    car.AddComponent<BoxCollider>().size = {1.8f, 1.4f, 4.2f};
    const auto& vehicle = car.AddComponent<kit::Vehicle>();
    car.AddComponent<GateLog>();
    const bool grounded = std::any_of(s.Roots().begin(), s.Roots().end(),
                                      [](const auto& o) { return o->Name() == "Ground"; });
    if (!grounded)
      MakeSolid(s, "Ground", {0.f, at.y - vehicle.RestHeight() - 0.5f, 0.f}, {8000.f, 1.f, 8000.f});
    return car;
  }

  // A static solid box: ground, a wall.
  static GameObject& MakeSolid(Scene& s, std::string name, Vec3 at, Vec3 size) {
    GameObject& o = s.CreateObject(std::move(name));
    o.transform().localPosition = at;
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }

  // Registers the handling preset service for the whole run.
  void UsePreset(kit::HandlingPreset preset) {
    handling.preset = preset;
    engine->SetService<kit::Handling>(&handling);
  }

  // Heading of an object about the vertical, degrees.
  static float Heading(const GameObject& o) {
    const Vec3 f = o.transform().Forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }

  int waypointCount = 0;
  kit::Handling handling;
  // The kit names nothing itself: this world's names are its own, none of the game's.
  kit::GameNames names{.playerCarTag = "Hero",
                       .gasPedalTag = "Gas",
                       .handbrakeTag = "Brake lever",
                       .markerTag = "Marker",
                       .cameraRigTag = "Rig",
                       .routeContainer = "Route",
                       .pauseButton = "Hud/Pause",
                       .resumeButton = "Hud/Menu/Resume",
                       .schemeKey = "scheme",
                       .landscapeKey = "landscape",
                       .plateChild = "Number",
                       .musicLevel = "Music",
                       .effectsLevel = "Effects"};
};

}  // namespace tdk::test
