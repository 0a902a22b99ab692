#include "platform/render/shapes.h"

namespace tdk::render {

namespace {

const Rgb kWhite{1.f, 1.f, 1.f};

void Chevron(MeshBuilder& b, float z, float width, float depth, float y, Rgb colour) {
  const float hw = width * 0.5f, t = depth * 0.35f;
  b.Quad({-hw, y, z}, {-hw, y, z + t}, {0.f, y, z + depth}, {0.f, y, z + depth - t}, colour);
  b.Quad({0.f, y, z + depth - t}, {0.f, y, z + depth}, {hw, y, z + t}, {hw, y, z}, colour);
}

}  // namespace

MeshBuilder BuildShape(std::string_view name) {
  MeshBuilder b;
  if (name == "box") {
    b.Box({}, {1.f, 1.f, 1.f}, kWhite);
  } else if (name == "ground") {
    b.Quad({-0.5f, 0.f, -0.5f}, {-0.5f, 0.f, 0.5f}, {0.5f, 0.f, 0.5f}, {0.5f, 0.f, -0.5f}, kWhite);
  } else if (name == "marking") {
    for (int i = 0; i < 3; ++i)
      Chevron(b, -3.f + 2.f * static_cast<float>(i), 3.f, 1.6f, 0.03f, kWhite);
  } else if (name == "pad") {
    // A unit pad (scaled to the volume) glowing with arrows along the way.
    b.Quad({-0.5f, 0.02f, -0.5f}, {-0.5f, 0.02f, 0.5f}, {0.5f, 0.02f, 0.5f}, {0.5f, 0.02f, -0.5f},
           {0.05f, 0.45f, 0.6f});
    for (int i = 0; i < 3; ++i)
      Chevron(b, -0.45f + 0.3f * static_cast<float>(i), 0.6f, 0.25f, 0.03f, {0.3f, 1.f, 1.f});
  } else if (name == "arch") {
    // Two posts at the volume's sides and a banner across, unit wide and high.
    for (float x : {-0.5f, 0.5f}) b.Box({x, 0.f, 0.f}, {0.04f, 1.f, 0.2f}, {0.85f, 0.85f, 0.88f});
    b.Box({0.f, 0.36f, 0.f}, {1.04f, 0.22f, 0.16f}, {0.1f, 0.1f, 0.12f});
    for (int i = 0; i < 10; ++i) {
      const float x = -0.45f + 0.1f * static_cast<float>(i);
      b.Box({x, 0.36f, -0.085f}, {0.05f, 0.11f, 0.01f}, kWhite);
    }
  } else if (name == "podium") {
    const Rgb gold{0.93f, 0.76f, 0.2f}, silver{0.75f, 0.77f, 0.8f}, bronze{0.72f, 0.45f, 0.25f};
    b.Box({0.f, 0.5f, 0.f}, {3.f, 1.f, 3.f}, gold);
    b.Box({-3.f, 0.35f, 0.f}, {3.f, 0.7f, 3.f}, silver);
    b.Box({3.f, 0.22f, 0.f}, {3.f, 0.44f, 3.f}, bronze);
    b.Box({0.f, 0.01f, 0.f}, {14.f, 0.02f, 8.f}, {0.55f, 0.1f, 0.12f});  // the carpet
  } else if (name == "turntable") {
    b.Cylinder({0.f, -0.02f, 0.f}, 3.4f, 3.4f, 0.18f, 32, {0.2f, 0.21f, 0.24f});
    b.Cylinder({0.f, 0.16f, 0.f}, 3.1f, 3.1f, 0.02f, 32, {0.5f, 0.52f, 0.58f});
  } else if (name == "crate") {
    b.Box({}, {1.4f, 1.4f, 1.4f}, {0.95f, 0.55f, 0.12f});
    for (float y : {-0.45f, 0.45f})
      b.Box({0.f, y, 0.f}, {1.46f, 0.14f, 1.46f}, {0.35f, 0.2f, 0.08f});
  } else if (name == "figure") {
    const Rgb skin{0.86f, 0.66f, 0.5f}, suit{1.f, 1.f, 1.f}, dark{0.12f, 0.12f, 0.15f};
    for (float x : {-0.12f, 0.12f}) b.Box({x, 0.42f, 0.f}, {0.16f, 0.84f, 0.2f}, dark);
    b.Frustum({0.f, 1.15f, 0.f}, {0.5f, 0.64f, 0.28f}, 0.85f, suit);
    for (float x : {-0.32f, 0.32f}) b.Box({x, 1.12f, 0.f}, {0.12f, 0.6f, 0.14f}, suit);
    b.Box({0.f, 1.6f, 0.f}, {0.26f, 0.28f, 0.26f}, skin);
    b.Dome({0.f, 1.72f, 0.f}, 0.15f, 0.1f, 8, dark);
  }
  return b;
}

}  // namespace tdk::render
