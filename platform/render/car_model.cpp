#include "platform/render/car_model.h"

#include <algorithm>

namespace tdk::render {

namespace {

// The proportions that tell one class of car from another. Every body ends at the same rear
// (z = -2.2) so the plate the race puts there sits on it.
struct Shape {
  float front;                    // z of the nose
  float width;                    // across the body
  float sill, waist;              // bottom and top of the lower body
  float bonnet;                   // length of the bonnet slope at the front
  float cabinBack, cabinFront;    // z of the cabin's ends at its foot
  float cabinHeight, cabinTaper;  // height above the waist; top size as a share of the foot
  bool boot;                      // a stepped boot behind the cabin
  bool wing;                      // a rear wing
  bool rack;                      // a roof rack and a bull bar
};

constexpr float kRear = -2.2f;

const Shape& ShapeOf(BodyStyle style) {
  static const Shape kShapes[CarModel::kStyles] = {
      // Small: a short hatch with a tall cabin reaching the tail.
      {1.85f, 1.78f, 0.3f, 0.86f, 0.8f, -2.05f, 0.75f, 0.62f, 0.82f, false, false, false},
      // Saloon: three boxes.
      {2.15f, 1.9f, 0.33f, 0.86f, 1.2f, -1.45f, 0.95f, 0.58f, 0.8f, true, false, false},
      // Off-road: high, square, with a rack and a bar.
      {2.1f, 1.96f, 0.48f, 1.16f, 0.9f, -2.05f, 1.05f, 0.72f, 0.94f, false, false, true},
      // Sports: low with a long bonnet and a small cabin set back.
      {2.2f, 1.92f, 0.28f, 0.74f, 1.6f, -1.5f, 0.5f, 0.44f, 0.7f, true, false, false},
      // Super: lowest and widest, a wedge cabin and a wing.
      {2.25f, 2.0f, 0.26f, 0.66f, 1.7f, -1.3f, 0.55f, 0.38f, 0.58f, false, true, false},
  };
  return kShapes[std::clamp(static_cast<int>(style), 0, CarModel::kStyles - 1)];
}

const Rgb kWhite{1.f, 1.f, 1.f};
const Rgb kGlass{0.14f, 0.2f, 0.28f}, kDark{0.07f, 0.07f, 0.08f};
const Rgb kChrome{0.72f, 0.74f, 0.78f}, kTail{0.85f, 0.06f, 0.05f};

MeshBuilder PaintShell(const Shape& s) {
  MeshBuilder b;
  const float length = s.front - kRear, middle = (s.front + kRear) * 0.5f;
  const float lower = s.waist - s.sill;
  // The lower body, with the front part dropping to the bonnet's slope.
  b.Box({0.f, s.sill + lower * 0.5f, middle}, {s.width, lower, length - s.bonnet * 0.5f}, kWhite);
  b.Frustum({0.f, s.sill + lower * 0.42f, s.front - s.bonnet * 0.25f},
            {s.width, lower * 0.84f, s.bonnet * 0.5f}, 0.9f, kWhite);
  // The roof over the glass.
  const float cabinLength = s.cabinFront - s.cabinBack;
  b.Box({0.f, s.waist + s.cabinHeight + 0.03f, (s.cabinFront + s.cabinBack) * 0.5f},
        {s.width * 0.76f * s.cabinTaper, 0.06f, cabinLength * s.cabinTaper * 0.92f}, kWhite);
  // Flared arches over the wheels.
  for (float x : {-1.f, 1.f})
    for (float z : {CarModel::kWheelCentres[0].z, CarModel::kWheelCentres[2].z})
      b.Frustum({x * (s.width * 0.5f + 0.03f), s.sill + 0.42f, z}, {0.1f, 0.2f, 1.02f}, 0.75f,
                kWhite);
  if (s.boot)  // a step down behind the rear window
    b.Box({0.f, s.waist + 0.02f, (s.cabinBack + kRear) * 0.5f},
          {s.width * 0.96f, 0.05f, s.cabinBack - kRear}, kWhite);
  if (s.wing) {
    b.Box({0.f, s.waist + 0.36f, kRear + 0.2f}, {s.width * 0.92f, 0.05f, 0.34f}, kWhite);
    for (float x : {-0.6f, 0.6f})
      b.Box({x, s.waist + 0.18f, kRear + 0.22f}, {0.06f, 0.34f, 0.14f}, kWhite);
  }
  return b;
}

MeshBuilder Trim(const Shape& s) {
  MeshBuilder b;
  const float cabinLength = s.cabinFront - s.cabinBack;
  // The glasshouse: windows all round under the painted roof.
  b.Frustum({0.f, s.waist + s.cabinHeight * 0.5f, (s.cabinFront + s.cabinBack) * 0.5f},
            {s.width * 0.8f, s.cabinHeight, cabinLength}, s.cabinTaper, kGlass);
  // Pillars between the side windows.
  const float pillarZ = (s.cabinFront + s.cabinBack) * 0.5f - cabinLength * 0.1f;
  b.Frustum({0.f, s.waist + s.cabinHeight * 0.5f, pillarZ}, {s.width * 0.81f, s.cabinHeight, 0.08f},
            s.cabinTaper * 0.98f + 0.02f, kDark);
  // Bumpers, grille, sills.
  for (float z : {s.front - 0.03f, kRear + 0.04f})
    b.Box({0.f, s.sill + 0.1f, z}, {s.width + 0.04f, 0.22f, 0.1f}, kDark);
  b.Box({0.f, s.sill + 0.3f, s.front + 0.03f}, {s.width * 0.45f, 0.16f, 0.04f}, kDark);
  b.Box({0.f, s.sill - 0.02f, (s.front + kRear) * 0.5f}, {s.width - 0.2f, 0.1f, 3.6f}, kDark);
  // Wheel wells: dark hollows the wheels turn in.
  for (float x : {-1.f, 1.f})
    for (float z : {CarModel::kWheelCentres[0].z, CarModel::kWheelCentres[2].z})
      b.Box({x * (s.width * 0.5f - 0.12f), CarModel::kWheelRadius + 0.05f, z}, {0.3f, 0.78f, 0.9f},
            kDark);
  // Lamps: housings at the front, tail lamps across the back.
  const float lamps = s.waist - 0.14f;
  for (float x : {-1.f, 1.f}) {
    b.Box({x * s.width * 0.32f, lamps, kRear - 0.01f}, {s.width * 0.26f, 0.13f, 0.05f}, kTail);
    b.Box({x * s.width * 0.32f, lamps, s.front + 0.005f}, {s.width * 0.25f, 0.16f, 0.05f}, kChrome);
  }
  if (s.rack) {
    const float top = s.waist + s.cabinHeight + 0.1f;
    for (float x : {-0.55f, 0.55f})
      b.Box({x, top, (s.cabinFront + s.cabinBack) * 0.5f}, {0.05f, 0.06f, cabinLength * 0.85f},
            kDark);
    b.Box({0.f, s.sill + 0.35f, s.front + 0.12f}, {s.width * 0.7f, 0.34f, 0.06f}, kChrome);
  }
  return b;
}

MeshBuilder Lamps(const Shape& s) {
  MeshBuilder b;
  for (float x : {-1.f, 1.f})
    b.Box({x * s.width * 0.32f, s.waist - 0.14f, s.front + 0.03f}, {s.width * 0.2f, 0.11f, 0.04f},
          {1.f, 1.f, 0.92f});
  return b;
}

MeshBuilder WheelShape() {
  MeshBuilder b;
  b.Wheel({}, CarModel::kWheelRadius, 0.28f, 12, {0.07f, 0.07f, 0.08f}, {0.75f, 0.76f, 0.8f});
  return b;
}

MeshBuilder Plate() {
  MeshBuilder b;
  b.Box({}, {0.62f, 0.17f, 0.02f}, {0.1f, 0.12f, 0.4f});  // the frame
  b.Box({0.f, 0.f, CarModel::kPlateFace.z + 0.005f},
        {CarModel::kPlateFaceWidth, CarModel::kPlateFaceHeight, 0.01f}, {0.96f, 0.96f, 0.94f});
  return b;
}

// Three nested patches a little above the ground: drawn see-through, they darken most where
// they overlap, under the middle of the car.
MeshBuilder ShadowPatches() {
  MeshBuilder b;
  for (const float grow : {0.f, 0.25f, 0.5f}) {
    const float x = 0.78f + grow, z = 1.95f + grow, y = 0.02f;
    b.Quad({-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, {0.f, 0.f, 0.f});
  }
  return b;
}

}  // namespace

CarModel::CarModel() : wheel(WheelShape()), plate(Plate()), shadow(ShadowPatches()) {
  for (int i = 0; i < kStyles; ++i) {
    const Shape& s = ShapeOf(static_cast<BodyStyle>(i));
    bodies_[static_cast<std::size_t>(i)] = {Mesh(PaintShell(s)), Mesh(Trim(s)), Mesh(Lamps(s))};
  }
}

const CarModel::Body& CarModel::For(BodyStyle style) const {
  return bodies_[static_cast<std::size_t>(std::clamp(static_cast<int>(style), 0, kStyles - 1))];
}

}  // namespace tdk::render
