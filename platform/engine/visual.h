#pragma once
// What an object looks like in the world: a shape, what colours it, its colour and the layer
// it is drawn in. The world pass draws the objects that carry one and nothing else, so a
// collider, a trigger or a helper is seen only when content says so.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

/// The built-in low-poly shapes.
enum class VisualShape : int {
  Box,        ///< a unit box, scaled to `size`
  Ground,     ///< a flat unit square on y = 0
  Marking,    ///< chevrons painted on the road
  Pad,        ///< a glowing push pad with arrows
  Arch,       ///< two posts and a chequered banner over the road
  Podium,     ///< three steps on a carpet
  Turntable,  ///< the showroom's round stand
  Crate,      ///< a banded wooden crate
  Figure,     ///< a standing person
  Car,        ///< a car of `body` style, with its wheels and plates
  Stands,     ///< rows of seats with a crowd, for arenas and podiums
};

/// What gives the shape its colour: its own `color`, or a colour of the scene's theme.
enum class VisualMaterial : int {
  Own,      ///< `color`, lit by the sun and the sky
  Glow,     ///< `color`, lit by itself
  Ground,   ///< the theme's ground
  Barrier,  ///< the theme's barrier colour
  Prop,     ///< the theme's colour for props
  Marking,  ///< the theme's colour for lines on the road
  Crowd,    ///< one of the theme's palette, the same for the same object
};

/// How a shape meets what it lies on.
enum class VisualLayer : int {
  Solid,  ///< an ordinary solid
  Decal,  ///< lies flat on another surface and is drawn over it without flicker
};

/// The body of a car shape, one per class of the catalogue.
enum class BodyStyle : int { Small, Saloon, OffRoad, Sports, Super };

/// Draws its object in the world as `shape`.
class Visual : public Behaviour<Visual> {
 public:
  static constexpr std::string_view kTypeName = "Visual";
  static void Bind(Binder<Visual>& b);

  VisualShape shape = VisualShape::Box;           ///< what is drawn
  VisualMaterial material = VisualMaterial::Own;  ///< where its colour comes from
  Color color;                                    ///< the colour for Own and Glow
  VisualLayer layer = VisualLayer::Solid;         ///< how it meets its surface
  Vec3 size{1.f, 1.f, 1.f};            ///< the shape's size in the object's axes, times its scale
  Vec3 center;                         ///< the shape's centre in the object's axes
  BodyStyle body = BodyStyle::Saloon;  ///< a car shape's body
  /// The object whose material paints a car shape (a showroom's painted body); unset: `color`.
  Ref<GameObject> paint;
};

}  // namespace tdk
