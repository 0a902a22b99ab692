/*
 * Builds the meshes of a scene from a theme, an optional road and a seed. With a road of two or
 * more points, BuildScenery smooths it into samples, lays ground under them, and Road adds the
 * surface, markings, barriers and roadside items; without one it sets items in a ring around the
 * origin. Random choices come from one Dice passed along by reference, so the order of its draws
 * is part of the result: an extra draw anywhere changes everything placed after it.
 */
#include "platform/render/scenery.h"

#include <algorithm>
#include <cmath>

namespace tdk::render {

namespace {

// Metres the widest item other than a dune reaches from where it stands.
constexpr float kItemReach = 12.f;

// A small repeatable generator: scenery must look the same on every run.
class Dice {
 public:
  // The added 1 gives seed 0 a non-zero state; from zero the shifts in Next would yield zero for
  // ever. The multiplication spreads neighbouring seeds apart.
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x1000000);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    // `from` must not be empty, as size() - 1 would wrap round. The min guards against the product
    // rounding up to the size itself.
    return from[std::min(from.size() - 1, static_cast<std::size_t>(Next() * from.size()))];
  }

 private:
  std::uint32_t state_;
};

// Drops the height and scales to length 1. A vector with no horizontal part gives +z, so repeated
// points do not lead to a division by zero.
Vec3 Flat(Vec3 v) {
  v.y = 0.f;
  const float l = v.Length();
  return l > 0.f ? v * (1.f / l) : Vec3{0.f, 0.f, 1.f};
}

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the direction at
// those ends.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
         0.5f;
}

// One item of a style, standing at `at` and facing `facing` (unit, flat), reaching no more
// than `room` metres from `at`.
void StyleItem(MeshBuilder& b, const Theme& theme, Dice& dice, Vec3 at, Vec3 facing, float room) {
  // Yaw in degrees about the vertical: facing +z gives 0 and +x gives 90. The shapes below are in
  // the item's own space with its foot at the origin, and a style that matches no branch adds
  // none.
  const float yaw = std::atan2(facing.x, facing.z) * 57.2957795f;
  b.BeginPiece();
  b.SetPlacement(Mat4::Pose(at, Quat::AngleAxis(yaw, {0.f, 1.f, 0.f})));
  const Rgb colour = theme.palette.empty() ? theme.prop : dice.Pick(theme.palette);
  const std::string& style = theme.style;
  if (style == "domes") {
    if (dice.Next() < 0.3f) {  // a mosque: hall, great dome, half domes, minarets
      const float s = dice.Range(10.f, 16.f);
      b.Box({0.f, s * 0.25f, 0.f}, {s, s * 0.5f, s}, {0.9f, 0.86f, 0.78f});
      b.Cylinder({0.f, s * 0.5f, 0.f}, s * 0.36f, s * 0.36f, s * 0.08f, 16, {0.86f, 0.82f, 0.74f});
      b.Dome({0.f, s * 0.58f, 0.f}, s * 0.36f, s * 0.32f, 16, {0.45f, 0.52f, 0.58f});
      for (float x : {-0.5f, 0.5f})
        b.Dome({x * s, s * 0.5f, 0.f}, s * 0.2f, s * 0.16f, 12, {0.45f, 0.52f, 0.58f});
      // The same factor serves x and z, so the two minarets stand on opposite corners of the hall.
      for (float x : {-0.62f, 0.62f}) {
        b.Cylinder({x * s, 0.f, x * s}, 0.7f, 0.6f, s * 1.6f, 8, {0.93f, 0.9f, 0.84f});
        b.Cylinder({x * s, s * 1.2f, x * s}, 0.95f, 0.95f, 0.5f, 8, {0.8f, 0.76f, 0.7f});
        b.Cylinder({x * s, s * 1.6f, x * s}, 0.6f, 0.f, 3.f, 8, {0.45f, 0.52f, 0.58f});
      }
    } else {  // a house with a tiled roof
      const float w = dice.Range(6.f, 10.f), h = dice.Range(5.f, 12.f);
      b.Box({0.f, h * 0.5f, 0.f}, {w, h, w * 0.8f}, colour);
      // The roof is 2 high and centred 1 above the walls, so its underside rests on their top.
      b.Frustum({0.f, h + 1.f, 0.f}, {w * 1.05f, 2.f, w * 0.85f}, 0.35f, {0.7f, 0.33f, 0.2f});
    }
  } else if (style == "towers") {
    const float w = dice.Range(9.f, 16.f), h = dice.Range(25.f, 90.f);
    b.Box({0.f, h * 0.5f, 0.f}, {w, h, w}, colour);
    const Rgb glass = Mix(colour, {0.15f, 0.2f, 0.3f}, 0.6f);
    // The glass bands are 0.1 wider than the tower and so stand 0.05 proud of each wall, which
    // keeps the two from fighting for depth. A tower 25 high gets six, from 3 to 20.5.
    for (float y = 3.f; y < h - 2.f; y += 3.5f)
      b.Box({0.f, y, 0.f}, {w + 0.1f, 1.2f, w + 0.1f}, glass);
    if (dice.Next() < 0.3f) b.Frustum({0.f, h + 4.f, 0.f}, {w * 0.6f, 8.f, w * 0.6f}, 0.3f, colour);
  } else if (style == "forest" || style == "snow") {
    const bool snow = style == "snow";
    // The test for snow comes first, so a forest tree does not spend a draw here.
    if (snow && dice.Next() < 0.35f) {  // a bright wooden house under snow
      const float w = dice.Range(5.f, 8.f), h = dice.Range(3.5f, 6.f);
      b.Box({0.f, h * 0.5f, 0.f}, {w, h, w * 0.75f}, colour);
      b.Frustum({0.f, h + 0.9f, 0.f}, {w * 1.1f, 1.8f, w * 0.85f}, 0.2f, {0.96f, 0.97f, 1.f});
      return;
    }
    const float h = dice.Range(7.f, 16.f);
    const Rgb needles = snow ? Rgb{0.16f, 0.3f, 0.22f} : Mix(colour, {0.1f, 0.3f, 0.12f}, 0.5f);
    b.Cylinder({}, 0.35f, 0.3f, h * 0.3f, 6, {0.35f, 0.24f, 0.15f});
    for (int i = 0; i < 3; ++i) {
      // Each cone starts inside the one below and is narrower. For a tree of 10 they span 2 to
      // 6.2, 4.2 to 8.4 and 6.4 to 10.6, with radii 2.8, 2.2 and 1.6, so no trunk shows between
      // them.
      const float y = h * (0.2f + 0.22f * static_cast<float>(i)),
                  r = h * (0.28f - 0.06f * static_cast<float>(i));
      b.Cylinder({0.f, y, 0.f}, r, 0.f, h * 0.42f, 7,
                 i == 2 && snow ? Rgb{0.95f, 0.96f, 1.f} : needles);
    }
  } else if (style == "dunes") {
    if (dice.Next() < 0.2f) {  // a palm
      const float h = dice.Range(5.f, 9.f);
      b.Cylinder({}, 0.3f, 0.22f, h, 6, {0.5f, 0.38f, 0.22f});
      for (int i = 0; i < 6; ++i) {
        // Steps of 1.047 radians are 60 degrees, so six leaves go once round the trunk.
        const float a = static_cast<float>(i) * 1.047f;
        const Vec3 tip{std::cos(a) * 3.f, h - 1.2f, std::sin(a) * 3.f};
        // A leaf is seen from above and below: one face each way.
        const Vec3 edge = tip + Vec3{std::sin(a) * 0.6f, 0.f, -std::cos(a) * 0.6f};
        b.Triangle({0.f, h, 0.f}, edge, tip, {0.25f, 0.5f, 0.2f});
        b.Triangle({0.f, h, 0.f}, tip, edge, {0.25f, 0.5f, 0.2f});
      }
    } else {
      // A dune can be far wider than other items, so its radius is cut to the free room. The draw
      // is made before the cut, so the room does not alter the dice sequence.
      const float r = std::min(dice.Range(14.f, 40.f), room);
      b.Dome({}, r, r * dice.Range(0.18f, 0.35f), 14, Mix(theme.ground, colour, 0.5f));
    }
  } else if (style == "houses") {
    const float w = dice.Range(6.f, 9.f), h = dice.Range(6.f, 13.f);
    b.Box({0.f, h * 0.5f, 0.f}, {w, h, w * 0.9f}, colour);
    // Window rows start at 2.2 and stop a metre below the eaves: a house 6 high gets one row, one
    // 13 high gets four.
    for (float y = 2.2f; y < h - 1.f; y += 3.f)
      for (float x : {-w * 0.25f, w * 0.25f})
        b.Box({x, y, -w * 0.45f}, {1.2f, 1.5f, 0.1f}, {0.95f, 0.95f, 0.9f});
    b.Frustum({0.f, h + 0.8f, 0.f}, {w * 1.05f, 1.6f, w}, 0.4f, {0.72f, 0.32f, 0.18f});
  } else if (style == "garage") {
    const float h = dice.Range(3.f, 5.f);
    b.Box({0.f, h * 0.5f, 0.f}, {4.f, h, 0.6f}, colour);
    b.Box({0.f, h + 0.05f, -0.4f}, {3.6f, 0.1f, 0.3f}, {1.f, 0.95f, 0.8f});
  } else if (style == "stands") {
    for (int row = 0; row < 4; ++row) {
      const float y = 0.6f + 0.9f * static_cast<float>(row);
      // Each row sits 0.9 higher and 1.2 further back than the one before, and odd rows are tinted
      // darker to tell the steps apart.
      b.Box({0.f, y, 1.2f * static_cast<float>(row)}, {18.f, 0.9f, 1.2f},
            Mix(colour, {0.2f, 0.2f, 0.22f}, 0.3f * static_cast<float>(row & 1)));
    }
    b.Cylinder({10.f, 0.f, 3.f}, 0.25f, 0.2f, 14.f, 6, {0.6f, 0.6f, 0.65f});
    b.Box({10.f, 14.f, 3.f}, {2.5f, 1.f, 0.4f}, {1.f, 1.f, 0.85f});
  }
}

void Ground(MeshBuilder& b, const Theme& theme, Vec3 centre, float half) {
  b.SetPlacement({});
  // Laid 5 cm below the given centre so that a road at that height does not flicker against it.
  b.Quad(centre + Vec3{-half, -0.05f, -half}, centre + Vec3{-half, -0.05f, half},
         centre + Vec3{half, -0.05f, half}, centre + Vec3{half, -0.05f, -half}, theme.ground);
}

// Horizontal distance to the nearest sample point, not to the line between samples, so a spot
// midway between two reads slightly too far. Height is left out: a bridge overhead counts as near.
float DistanceToRoad(Vec3 p, const std::vector<Vec3>& samples) {
  float best = 1e9f;
  for (const Vec3& s : samples) {
    Vec3 d = p - s;
    d.y = 0.f;
    best = std::min(best, d.Length());
  }
  return best;
}

void Road(Scenery& out, const Theme& theme, Dice& dice, const RoadLine& road,
          const std::vector<Vec3>& samples) {
  MeshBuilder& b = out.solid;
  // The road is given in world coordinates. StyleItem leaves its own pose in this builder, which
  // is why the items come last.
  b.SetPlacement({});
  const float hw = road.width * 0.5f;
  const std::size_t n = samples.size();
  // A loop has one more segment, from the last sample back to the first. An open road needs at
  // least two samples, or `side` would index before the start.
  const std::size_t segments = road.loop ? n : n - 1;
  auto side = [&](std::size_t i) {
    const Vec3 ahead = i + 1 < n
                           ? samples[i + 1] - samples[i]
                           : (road.loop ? samples[0] - samples[i] : samples[i] - samples[i - 1]);
    const Vec3 behind =
        i > 0 ? samples[i] - samples[i - 1] : (road.loop ? samples[0] - samples[n - 1] : ahead);
    // Averages the directions into and out of the sample, each at unit length so a long segment
    // does not outweigh a short one. Neighbouring quads share this edge, so bends have no gaps.
    // The ends of an open road use their one segment.
    const Vec3 d = Flat(Flat(ahead) + Flat(behind));
    return Vec3{d.z, 0.f, -d.x};  // to the right of travel
  };
  const Rgb white{1.f, 1.f, 1.f};
  for (std::size_t i = 0; i < segments; ++i) {
    const std::size_t j = (i + 1) % n;
    const Vec3 a = samples[i], c = samples[j], ra = side(i), rc = side(j);
    // Markings float 1 cm over the surface to win the depth test; the chequers use 2 cm to lie
    // above these in turn.
    const Vec3 up{0.f, 0.01f, 0.f};
    out.surface.Quad(a - ra * hw, c - rc * hw, c + rc * hw, a + ra * hw, theme.road);
    // Edge lines all the way, the centre line dashed.
    for (float s : {-1.f, 1.f}) {
      // Distances from the centre: on a road 10 wide the edge lines run from 4.4 to 4.7.
      const float o0 = hw - 0.6f, o1 = hw - 0.3f;
      out.markings.Quad(a + ra * (s * o0) + up, c + rc * (s * o0) + up, c + rc * (s * o1) + up,
                        a + ra * (s * o1) + up, theme.marking);
    }
    if (i % 2 == 0) {
      // A dash covers 0.6 of every second segment, which leaves a gap of 1.4 segments before the
      // next.
      const Vec3 m = (c - a) * 0.6f;
      out.markings.Quad(a - ra * 0.15f + up, a + m - rc * 0.15f + up, a + m + rc * 0.15f + up,
                        a + ra * 0.15f + up, theme.marking);
    }
    // Barriers in alternating colour blocks, a step outside the road.
    for (float s : {-1.f, 1.f}) {
      // The barrier stands 1.2 outside the road's edge, is 0.9 high and 0.3 thick, and has two
      // sides and a top but no underside.
      const Vec3 p0 = a + ra * (s * (hw + 1.2f)), p1 = c + rc * (s * (hw + 1.2f));
      const Rgb colour = i % 2 == 0 ? theme.barrier : white;
      const Vec3 t{0.f, 0.9f, 0.f}, thick = ra * 0.15f;
      b.Quad(p0 - thick, p1 - thick, p1 - thick + t, p0 - thick + t, colour);
      b.Quad(p0 + thick, p0 + thick + t, p1 + thick + t, p1 + thick, colour);
      b.Quad(p0 - thick + t, p1 - thick + t, p1 + thick + t, p0 + thick + t, colour * 0.9f);
    }
  }
  // Chequered start line, and a finish line at the end of a sprint.
  auto chequer = [&](std::size_t at) {
    // `r` points across the road and `f` along travel. Two rows of 14 squares reach 1 m before and
    // after the sample; on a road 14 wide each is 1 m square.
    const Vec3 p = samples[at], r = side(at), f = Vec3{-r.z, 0.f, r.x};
    for (int col = 0; col < 14; ++col)
      for (int row = 0; row < 2; ++row) {
        const float x0 = -hw + road.width * static_cast<float>(col) / 14.f;
        const float x1 = x0 + road.width / 14.f;
        const float z0 = static_cast<float>(row) - 1.f, z1 = z0 + 1.f;
        const Rgb colour = (col + row) % 2 == 0 ? white : Rgb{0.05f, 0.05f, 0.05f};
        const Vec3 up{0.f, 0.02f, 0.f};
        out.markings.Quad(p + r * x0 + f * z0 + up, p + r * x0 + f * z1 + up,
                          p + r * x1 + f * z1 + up, p + r * x1 + f * z0 + up, colour);
      }
  };
  chequer(0);
  if (!road.loop) chequer(n - 1);

  // The style's items in slots along both sides, kept clear of every part of the road.
  const float clear = hw + 5.f;
  for (std::size_t i = 0; i < n; i += 2) {
    const Vec3 r = side(i);
    for (float s : {-1.f, 1.f}) {
      for (int row = 0; row < 3; ++row) {
        // Density acts as the chance that a slot is filled: at 1 or more none is skipped here. A
        // skipped slot spends just this one draw.
        if (dice.Next() > theme.density) continue;
        // On a road 10 wide `clear` is 10, so the rows lie 16 to 26, 38 to 48 and 60 to 70 from
        // the centre line.
        const float offset = clear + 6.f + 22.f * static_cast<float>(row) + dice.Range(0.f, 10.f);
        const Vec3 at =
            samples[i] + r * (s * offset) + Flat(Vec3{r.z, 0.f, -r.x}) * dice.Range(-4.f, 4.f);
        // Measured against the whole road, since a bend may bring another stretch close to this
        // slot. With `clear` at 10, a spot 20 from the nearest sample has room 10 and stays empty,
        // while one at 24 has 14 and is built.
        const float room = DistanceToRoad(at, samples) - clear;
        if (room < kItemReach) continue;
        StyleItem(b, theme, dice, at, r * -s, room);
      }
    }
  }
}

}  // namespace

// Turns control points into a denser curve that passes through each of them. Fewer than two points
// come back unchanged.
std::vector<Vec3> SmoothRoad(const RoadLine& road, float step) {
  const auto& p = road.points;
  const std::size_t n = p.size();
  if (n < 2) return p;
  // Supplies neighbours past the ends. A loop wraps round, with the second modulo for negative
  // values: -1 of 4 points gives -1, then 3. An open road repeats its end point.
  auto at = [&](long i) {
    if (road.loop)
      return p[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                        static_cast<long>(n))];
    return p[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
  };
  std::vector<Vec3> out;
  const long segments = static_cast<long>(road.loop ? n : n - 1);
  for (long i = 0; i < segments; ++i) {
    const float length = (at(i + 1) - at(i)).Length();
    // Rounds down, so samples lie about `step` or more apart: a stretch of 30 at step 8 gives 3
    // pieces of roughly 10. A stretch shorter than the step still gives one.
    const int pieces = std::max(1, static_cast<int>(length / step));
    for (int k = 0; k < pieces; ++k)
      out.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2),
                               static_cast<float>(k) / static_cast<float>(pieces)));
  }
  // Each stretch leaves out its own end because the next one starts there. An open road's last
  // point has no next stretch, while a loop would only repeat its first.
  if (!road.loop) out.push_back(p.back());
  return out;
}

Scenery BuildScenery(const Theme& theme, const std::optional<RoadLine>& road, std::uint32_t seed,
                     float detail) {
  Scenery out;
  MeshBuilder& b = out.solid;
  // Set before any shape goes into the solid mesh; the surface and markings are flat quads and are
  // left alone.
  b.SetDetail(detail);
  Dice dice(seed);
  if (road && road->points.size() >= 2) {
    const std::vector<Vec3> samples = SmoothRoad(*road, 8.f);
    Vec3 low = samples[0], high = samples[0];
    for (const Vec3& s : samples) {
      // Heights are flattened to 0, so the ground is level whatever the road does.
      low = {std::min(low.x, s.x), 0.f, std::min(low.z, s.z)};
      high = {std::max(high.x, s.x), 0.f, std::max(high.z, s.z)};
    }
    const Vec3 size = high - low;
    // A square around the road's middle that reaches 1500 past its longer side: a road spanning
    // 400 × 1000 gets a half side of 2000.
    Ground(b, theme, (low + high) * 0.5f, std::max(size.x, size.z) * 0.5f + 1500.f);
    Road(out, theme, dice, *road, samples);
    return out;
  }
  Ground(b, theme, {}, 1500.f);
  if (theme.style.empty()) return out;
  // A density of 0.5 gives 18 items. At least one is placed, which also keeps the division below
  // valid.
  const int count = std::max(1, static_cast<int>(36.f * theme.density));
  for (int i = 0; i < count; ++i) {
    // Each item moves at most 0.6 of its slot, so neighbours stay at least 0.4 of a slot apart:
    // with 18 items, 8 of every 20 degrees.
    const float a =
        6.2831853f * (static_cast<float>(i) + dice.Range(0.f, 0.6f)) / static_cast<float>(count);
    const float radius = theme.style == "garage" ? 12.f : dice.Range(45.f, 110.f);
    const Vec3 at{std::sin(a) * radius, 0.f, std::cos(a) * radius};
    // Items face the origin, and half the radius as room keeps a dune from reaching it: one 50
    // away is at most 25 wide from its centre.
    StyleItem(b, theme, dice, at, Flat(at * -1.f), radius * 0.5f);
  }
  return out;
}

}  // namespace tdk::render
