/*
 * Models scene objects in code from quads, boxes, cylinders, frustums and domes. One switch picks
 * the shape and appends its parts to a fresh builder, which is returned by value, so no call
 * affects the next. Origins differ by shape: the box, crate, arch and stands surround theirs,
 * while the podium and figure stand on y = 0.
 */
#include "platform/render/shapes.h"

namespace tdk::render {

namespace {

const Rgb kWhite{1.f, 1.f, 1.f};

// A flat V with its tip towards +z, made of two quads that share the edge at x = 0. `t` is the
// arms' thickness along z: a depth of 1.6 gives 0.56. Both quads list their corners in the same
// turning direction as the ground quad, which keeps them facing up.
void Chevron(MeshBuilder& b, float z, float width, float depth, float y, Rgb colour) {
  const float hw = width * 0.5f, t = depth * 0.35f;
  b.Quad({-hw, y, z}, {-hw, y, z + t}, {0.f, y, z + depth}, {0.f, y, z + depth - t}, colour);
  b.Quad({0.f, y, z + depth - t}, {0.f, y, z + depth}, {hw, y, z + t}, {hw, y, z}, colour);
}

}  // namespace

MeshBuilder BuildShape(VisualShape shape) {
  MeshBuilder b;
  switch (shape) {
    case VisualShape::Box: b.Box({}, {1.f, 1.f, 1.f}, kWhite); break;
    case VisualShape::Ground:
      b.Quad({-0.5f, 0.f, -0.5f}, {-0.5f, 0.f, 0.5f}, {0.5f, 0.f, 0.5f}, {0.5f, 0.f, -0.5f},
             kWhite);
      break;
    case VisualShape::Marking:
      // Starts at z = -3, -1 and 1; with a depth of 1.6 the last tip reaches 2.6.
      for (int i = 0; i < 3; ++i)
        Chevron(b, -3.f + 2.f * static_cast<float>(i), 3.f, 1.6f, 0.f, kWhite);
      break;
    case VisualShape::Pad:
      // A unit pad glowing with arrows along the way.
      b.Quad({-0.5f, 0.f, -0.5f}, {-0.5f, 0.f, 0.5f}, {0.5f, 0.f, 0.5f}, {0.5f, 0.f, -0.5f},
             {0.05f, 0.45f, 0.6f});
      // The last arrow starts at 0.15 and ends at 0.4, inside the pad's edge at 0.5. The height of
      // 0.01 keeps the arrows from lying in the pad's own plane, where the two would flicker.
      for (int i = 0; i < 3; ++i)
        Chevron(b, -0.45f + 0.3f * static_cast<float>(i), 0.6f, 0.25f, 0.01f, {0.3f, 1.f, 1.f});
      break;
    case VisualShape::Arch: {
      // Unit wide and high, standing on y = -0.5: two posts, a chequered banner between them
      // with a band in the visual's colour over it, and the road seen through the opening.
      const Rgb post{0.86f, 0.86f, 0.9f}, ink{0.08f, 0.08f, 0.1f};
      for (float x : {-0.48f, 0.48f}) b.Box({x, 0.f, 0.f}, {0.04f, 1.f, 0.3f}, post);
      constexpr int kColumns = 16, kRows = 2;
      for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
          // The half column added to `c` gives the square's centre: column 0 lies at -0.43125 and
          // column 15 at 0.43125, so the banner exactly fills the 0.92 between the posts.
          const float x = -0.46f + 0.92f * (static_cast<float>(c) + 0.5f) / kColumns;
          const float y = 0.3f + 0.07f * static_cast<float>(r);
          // Neighbours differ in the parity of c + r, which makes the chequers. The light squares
          // are slightly off white, since pure white would take the visual's colour.
          b.Box({x, y, 0.f}, {0.92f / kColumns, 0.07f, 0.12f},
                (c + r) % 2 == 0 ? kWhite * 0.95f : ink);
        }
      b.Box({0.f, 0.44f, 0.f}, {1.f, 0.08f, 0.16f}, kWhite);
      break;
    }
    case VisualShape::Podium: {
      const Rgb gold{0.93f, 0.76f, 0.2f}, silver{0.75f, 0.77f, 0.8f}, bronze{0.72f, 0.45f, 0.25f};
      // Each block's centre is at half its height, so all three stand on y = 0. Their widths of 5
      // at x = -5, 0 and 5 make them touch without overlapping.
      b.Box({0.f, 0.5f, 0.f}, {5.f, 1.f, 5.f}, gold);
      b.Box({-5.f, 0.35f, 0.f}, {5.f, 0.7f, 5.f}, silver);
      b.Box({5.f, 0.22f, 0.f}, {5.f, 0.44f, 5.f}, bronze);
      b.Box({0.f, 0.01f, 0.f}, {22.f, 0.02f, 10.f}, {0.5f, 0.12f, 0.14f});  // the carpet
      break;
    }
    case VisualShape::Turntable:
      // A cylinder's position is its base: -0.02 + 0.18 = 0.16, where the plate on top begins.
      b.Cylinder({0.f, -0.02f, 0.f}, 3.4f, 3.4f, 0.18f, 32, {0.2f, 0.21f, 0.24f});
      b.Cylinder({0.f, 0.16f, 0.f}, 3.1f, 3.1f, 0.02f, 32, {0.5f, 0.52f, 0.58f});
      break;
    case VisualShape::Crate:
      b.Box({}, {1.4f, 1.4f, 1.4f}, {0.95f, 0.55f, 0.12f});
      // The bands are 0.06 wider than the crate, so they stand out 0.03 on each side instead of
      // sharing its faces.
      for (float y : {-0.45f, 0.45f})
        b.Box({0.f, y, 0.f}, {1.46f, 0.14f, 1.46f}, {0.35f, 0.2f, 0.08f});
      break;
    case VisualShape::Figure: {
      // A driver in overalls of the visual's colour: legs, boots, a tapered body with a belt,
      // arms with gloves, a round head with its hair.
      const Rgb skin{0.86f, 0.66f, 0.5f}, suit{1.f, 1.f, 1.f}, dark{0.12f, 0.12f, 0.15f};
      for (float x : {-0.12f, 0.12f}) {
        b.Frustum({x, 0.45f, 0.f}, {0.17f, 0.8f, 0.2f}, 0.85f, suit * 0.8f);
        b.Box({x, 0.05f, 0.04f}, {0.19f, 0.1f, 0.3f}, dark);
      }
      // The heights stack up: the body ends at 1.12 + 0.3 = 1.42, where the neck starts, and the
      // head follows at 1.48. Move one part and those above it must move too.
      b.Frustum({0.f, 1.12f, 0.f}, {0.48f, 0.6f, 0.28f}, 0.82f, suit);
      b.Box({0.f, 0.86f, 0.f}, {0.44f, 0.07f, 0.26f}, dark);
      for (float x : {-0.3f, 0.3f}) {
        b.Frustum({x, 1.1f, 0.f}, {0.12f, 0.56f, 0.14f}, 0.8f, suit);
        b.Box({x, 0.78f, 0.f}, {0.11f, 0.1f, 0.12f}, dark);
      }
      b.Cylinder({0.f, 1.42f, 0.f}, 0.06f, 0.06f, 0.06f, 6, skin);
      b.Cylinder({0.f, 1.48f, 0.f}, 0.14f, 0.13f, 0.22f, 10, skin);
      b.Dome({0.f, 1.68f, 0.f}, 0.145f, 0.1f, 10, dark);
      break;
    }
    case VisualShape::Stands: {
      // Unit wide, rising away from the viewer (towards +z), seats in rows with spectators.
      const Rgb concrete{0.62f, 0.62f, 0.66f};
      const Rgb crowd[] = {{0.8f, 0.2f, 0.2f},
                           {0.2f, 0.4f, 0.8f},
                           {0.95f, 0.8f, 0.2f},
                           {0.9f, 0.9f, 0.9f},
                           {0.2f, 0.6f, 0.3f}};
      constexpr int kRows = 5;
      for (int r = 0; r < kRows; ++r) {
        const float z = -0.4f + 0.2f * static_cast<float>(r),
                    top = 0.2f * static_cast<float>(r + 1);
        // Each step is a full block from y = -0.5 up to its tread: row 0 has its centre at -0.4
        // and its top at -0.3, row 4 its top at 0.5.
        b.Box({0.f, top * 0.5f - 0.5f, z}, {1.f, top, 0.2f}, r % 2 == 0 ? concrete : kWhite);
        for (int k = 0; k < 12; ++k) {
          const float x =
              -0.46f + 0.08f * static_cast<float>(k) + 0.02f * static_cast<float>(r % 2);
          // Steps of 3 through five colours give five neighbours in a row five different ones (0,
          // 3, 1, 4, 2 in row 0), and adding `r` changes the colour from one row to the next.
          b.Box({x, top - 0.5f + 0.04f, z}, {0.035f, 0.08f, 0.05f}, crowd[(k * 3 + r) % 5]);
        }
      }
      b.Box({0.f, 0.55f, 0.45f}, {1.04f, 0.06f, 0.3f}, kWhite);  // the roof
      break;
    }
    case VisualShape::Car: break;
  }
  return b;
}

}  // namespace tdk::render
