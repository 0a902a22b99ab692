#include "platform/render/car_model.h"

namespace tdk::render {

namespace {

MeshBuilder PaintShell() {
  MeshBuilder b;
  const Rgb white{1.f, 1.f, 1.f};
  b.Box({0.f, 0.58f, 0.f}, {1.9f, 0.5f, 4.3f}, white);                // lower body
  b.Frustum({0.f, 0.9f, 1.45f}, {1.84f, 0.14f, 1.3f}, 0.92f, white);  // bonnet
  b.Frustum({0.f, 0.9f, -1.6f}, {1.84f, 0.14f, 1.0f}, 0.92f, white);  // boot
  b.Box({0.f, 1.47f, -0.25f}, {1.34f, 0.08f, 1.55f}, white);          // roof
  for (float x : {-0.97f, 0.97f})                                     // wheel arches
    for (float z : {1.35f, -1.35f}) b.Box({x, 0.78f, z}, {0.1f, 0.16f, 0.95f}, white);
  return b;
}

MeshBuilder Trim() {
  MeshBuilder b;
  const Rgb glass{0.12f, 0.16f, 0.22f}, dark{0.08f, 0.08f, 0.09f}, chrome{0.7f, 0.72f, 0.75f};
  b.Frustum({0.f, 1.19f, -0.25f}, {1.62f, 0.5f, 2.1f}, 0.8f, glass);  // cabin
  b.Box({0.f, 0.42f, 2.16f}, {1.94f, 0.22f, 0.1f}, dark);             // bumpers
  b.Box({0.f, 0.42f, -2.16f}, {1.94f, 0.22f, 0.1f}, dark);
  b.Box({0.f, 0.62f, 2.17f}, {0.9f, 0.16f, 0.04f}, dark);  // grille
  for (float x : {-0.62f, 0.62f}) {
    b.Box({x, 0.72f, -2.16f}, {0.42f, 0.14f, 0.06f}, {0.8f, 0.05f, 0.05f});  // tail lamps
    b.Box({x, 0.72f, 2.15f}, {0.46f, 0.18f, 0.06f}, chrome);                 // lamp housings
  }
  b.Box({0.f, 0.3f, 0.f}, {1.7f, 0.1f, 3.6f}, dark);  // sills under the shell
  return b;
}

MeshBuilder WheelShape() {
  MeshBuilder b;
  b.Wheel({}, CarModel::kWheelRadius, 0.28f, 12, {0.07f, 0.07f, 0.08f}, {0.75f, 0.76f, 0.8f});
  return b;
}

MeshBuilder Lamps() {
  MeshBuilder b;
  for (float x : {-0.62f, 0.62f})
    b.Box({x, 0.72f, 2.19f}, {0.38f, 0.12f, 0.04f}, {1.f, 1.f, 0.92f});
  return b;
}

MeshBuilder Plate() {
  MeshBuilder b;
  b.Box({}, {0.56f, 0.14f, 0.02f}, {0.1f, 0.12f, 0.4f});  // the frame
  b.Box({0.f, 0.f, -0.012f}, {0.5f, 0.11f, 0.01f}, {0.96f, 0.96f, 0.94f});
  return b;
}

}  // namespace

CarModel::CarModel()
    : paint(PaintShell()), trim(Trim()), wheel(WheelShape()), headlights(Lamps()), plate(Plate()) {}

}  // namespace tdk::render
