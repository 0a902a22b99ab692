#pragma once
// The low-poly cars: one body per style (a painted shell, the parts that keep their own
// colours, the headlights), one wheel drawn four times, the plate area and the soft shadow
// under a car. Every body sits on the same wheels, which the kit rolls.

#include <array>

#include "platform/engine/visual.h"
#include "platform/render/mesh.h"

namespace tdk::render {

class CarModel {
 public:
  /// Wheel centres in the car's axes: front left, front right, rear left, rear right.
  static constexpr float kWheelRadius = 0.33f;  // as the kit rolls them
  static constexpr std::array<Vec3, 4> kWheelCentres{
      Vec3{-0.86f, kWheelRadius, 1.35f}, Vec3{0.86f, kWheelRadius, 1.35f},
      Vec3{-0.86f, kWheelRadius, -1.35f}, Vec3{0.86f, kWheelRadius, -1.35f}};

  /// The plate's white face in the plate's own axes: its centre, on the side facing -z,
  /// and its size.
  static constexpr Vec3 kPlateFace{0.f, 0.f, -0.017f};
  static constexpr float kPlateFaceWidth = 0.56f, kPlateFaceHeight = 0.135f;
  static constexpr int kStyles = 5;

  /// The parts of one body style.
  struct Body {
    Mesh paint;       ///< drawn in the car's colour (white vertices, tinted)
    Mesh trim;        ///< glass, bumpers, wheel wells, lamps' housings and tail lamps
    Mesh headlights;  ///< the two front lamps (lit when the switch is on)
  };

  CarModel();
  const Body& For(BodyStyle style) const;

  Mesh wheel;   ///< one wheel about its own centre, axle along x
  Mesh plate;   ///< the plate area, about its own centre
  Mesh shadow;  ///< nested dark patches on the ground, drawn see-through, densest in the middle

 private:
  std::array<Body, kStyles> bodies_;
};

}  // namespace tdk::render
