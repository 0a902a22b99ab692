#pragma once
// The still part of a scene, built once when it loads: the ground, the road with its
// markings and barriers, and the buildings, trees or dunes of the theme's style beside it.

#include <optional>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/theme.h"

namespace tdk::render {

/// A road's centre line as authored (y up), its width and whether it closes on itself.
struct RoadLine {
  std::vector<Vec3> points;  ///< in driving order, metres
  float width = 14.f;        ///< metres
  bool loop = false;         ///< the last point joins the first
};

/// The centre line smoothed into samples about `step` metres apart (a Catmull-Rom curve
/// through the authored points).
std::vector<Vec3> SmoothRoad(const RoadLine& road, float step);

/// A scene's still parts by how they are drawn: solids (the ground among them), the road's
/// surface lying on the ground, and the markings painted on the road.
struct Scenery {
  MeshBuilder solid;
  MeshBuilder surface;
  MeshBuilder markings;
};

/// Builds the scenery of a scene; without a road the theme's style stands in a ring round
/// the origin. The same `seed` builds the same scenery, at any `detail` (the share of their
/// sides round shapes keep: fewer for scenery seen from afar) the same items in the same
/// places, each item one piece.
Scenery BuildScenery(const Theme& theme, const std::optional<RoadLine>& road, std::uint32_t seed,
                     float detail = 1.f);

}  // namespace tdk::render
