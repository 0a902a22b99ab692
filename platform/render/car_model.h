#pragma once
// The low-poly car: a painted shell, the parts that keep their own colours, one wheel drawn
// four times, the headlights and the plate area.

#include <array>

#include "platform/render/mesh.h"

namespace tdk::render {

class CarModel {
 public:
  /// Wheel centres in the car's axes: front left, front right, rear left, rear right.
  static constexpr float kWheelRadius = 0.33f;  // as the kit rolls them
  static constexpr std::array<Vec3, 4> kWheelCentres{
      Vec3{-0.86f, kWheelRadius, 1.35f}, Vec3{0.86f, kWheelRadius, 1.35f},
      Vec3{-0.86f, kWheelRadius, -1.35f}, Vec3{0.86f, kWheelRadius, -1.35f}};

  CarModel();
  Mesh paint;       ///< drawn in the car's colour (white vertices, tinted)
  Mesh trim;        ///< glass, bumpers, lamps' housings
  Mesh wheel;       ///< one wheel about its own centre, axle along x
  Mesh headlights;  ///< the two front lamps (lit when the switch is on)
  Mesh plate;       ///< the plate area, about its own centre
};

}  // namespace tdk::render
