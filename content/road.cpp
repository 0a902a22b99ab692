#include "content/road.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/physics.h"
#include "platform/engine/renderer.h"
#include "platform/kit/kit.h"

namespace tdk {

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;
constexpr float kBarrierThickness = 0.6f, kBarrierHeight = 1.2f;
constexpr float kGroundDepth = 1.f;
constexpr float kGroundMargin = 40.f;  // metres of ground round the road
constexpr float kEdgeHeight = 3.f;     // the wall round the ground, too high to be driven over

Vec3 Unit(Vec3 v) {
  const float length = std::sqrt(v.x * v.x + v.z * v.z);
  return length > 0.f ? Vec3{v.x / length, 0.f, v.z / length} : Vec3{0.f, 0.f, 1.f};
}

// How far a barrier must run past a corner of the road to meet the next one on the outside:
// the half-width out to the barrier's outer face times the tangent of half the turn.
float CornerReach(Vec3 in, Vec3 out, float offset) {
  const float cosine = std::clamp(Dot(in, out), -1.f, 1.f);
  const float half = std::acos(cosine) * 0.5f;
  return half < 1e-4f ? 0.f : offset * std::tan(std::min(half, 1.2f));
}

}  // namespace

Quat Facing(Vec3 heading) {
  return Quat::AngleAxis(std::atan2(heading.x, heading.z) * kDegreesPerRadian, {0.f, 1.f, 0.f});
}

GameObject& StaticBox(GameObject& parent, std::string name, Vec3 centre, Quat rotation, Vec3 size,
                      const char* material) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform().localPosition = centre;
  o.transform().localRotation = rotation;
  o.AddComponent<BoxCollider>().size = size;
  o.AddComponent<Renderer>().material.name = material;
  return o;
}

void SeatCarsOn(GameObject& ground, const GameObject& car) {
  if (const auto* vehicle = car.GetComponent<kit::Vehicle>()) {
    ground.transform().localPosition.y -= vehicle->RestHeight();
  }
}

GameObject& BuildRoad(Scene& scene, const Track& track) {
  GameObject& road = scene.CreateObject("Road");
  const std::vector<Vec3> line = track.Road();

  Vec3 low{std::numeric_limits<float>::max(), 0.f, std::numeric_limits<float>::max()};
  Vec3 high{std::numeric_limits<float>::lowest(), 0.f, std::numeric_limits<float>::lowest()};
  for (const Vec3& p : line) {
    low = {std::min(low.x, p.x), 0.f, std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), 0.f, std::max(high.z, p.z)};
  }
  const Vec3 span = high - low;
  const Vec3 centre = (low + high) * 0.5f;
  const Vec3 ground{span.x + 2.f * kGroundMargin, kGroundDepth, span.z + 2.f * kGroundMargin};
  StaticBox(road, "Ground", centre + Vec3{0.f, -kGroundDepth * 0.5f, 0.f}, Quat{}, ground,
            "ground");
  // A wall round the ground's edge: a car that leaves the road over a barrier or round its
  // end still has ground under it wherever it can go.
  GameObject& edge = road.CreateChild("Edge");
  const float rise = kEdgeHeight * 0.5f;
  for (const float side : {-1.f, 1.f}) {
    StaticBox(edge, side < 0.f ? "West" : "East",
              centre + Vec3{side * (ground.x + kBarrierThickness) * 0.5f, rise, 0.f}, Quat{},
              {kBarrierThickness, kEdgeHeight, ground.z + 2.f * kBarrierThickness}, "barrier");
    StaticBox(edge, side < 0.f ? "South" : "North",
              centre + Vec3{0.f, rise, side * (ground.z + kBarrierThickness) * 0.5f}, Quat{},
              {ground.x, kEdgeHeight, kBarrierThickness}, "barrier");
  }

  GameObject& barriers = road.CreateChild("Barriers");
  const float offset = track.width * 0.5f + kBarrierThickness * 0.5f;
  const std::size_t stretches = line.size() - 1;
  auto direction = [&](std::size_t i) { return Unit(line[i + 1] - line[i]); };
  for (std::size_t i = 0; i < stretches; ++i) {
    const Vec3 d = direction(i);
    // A circuit's line is closed, so its first and last stretches meet as any two do.
    const bool first = i == 0, last = i + 1 == stretches;
    const Vec3 before = first ? (track.circuit ? direction(stretches - 1) : d) : direction(i - 1);
    const Vec3 after = last ? (track.circuit ? direction(0) : d) : direction(i + 1);
    const float outer = offset + kBarrierThickness * 0.5f;
    const float back = CornerReach(before, d, outer), ahead = CornerReach(d, after, outer);
    const float length = std::sqrt(Dot(line[i + 1] - line[i], line[i + 1] - line[i]));
    const Vec3 middle = (line[i] + line[i + 1]) * 0.5f + d * ((ahead - back) * 0.5f);
    const Vec3 across = Cross({0.f, 1.f, 0.f}, d);
    const Vec3 size{kBarrierThickness, kBarrierHeight, length + back + ahead};
    for (const float side : {-1.f, 1.f}) {
      StaticBox(barriers, "Barrier " + std::to_string(2 * i + (side > 0.f ? 1 : 0)),
                middle + across * (side * offset) + Vec3{0.f, kBarrierHeight * 0.5f, 0.f},
                Facing(d), size, "barrier");
    }
  }
  if (!track.circuit) {
    // The ends of a sprint's road are walled across.
    const Vec3 width{track.width + 2.f * kBarrierThickness, kBarrierHeight, kBarrierThickness};
    const Vec3 lift{0.f, kBarrierHeight * 0.5f, 0.f};
    StaticBox(barriers, "Start Wall", line.front() + lift, Facing(direction(0)), width, "barrier");
    StaticBox(barriers, "End Wall", line.back() + lift, Facing(direction(stretches - 1)), width,
              "barrier");
  }
  return road;
}

}  // namespace tdk
