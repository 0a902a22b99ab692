#pragma once
// A perspective camera: what the front end draws through, and what turns a point on the
// screen into a ray into the world for pointer presses on objects.

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/reflection.h"

namespace tdk {

/// A ray from `origin` along the unit vector `direction`.
struct Ray {
  Vec3 origin;     ///< start, world
  Vec3 direction;  ///< unit length, world
};

class Camera : public Behaviour<Camera> {
 public:
  static constexpr std::string_view kTypeName = "Camera";
  static void Bind(Binder<Camera>& b);

  float fieldOfView = 60.f;     ///< vertical, degrees
  float nearClipPlane = 0.3f;   ///< m
  float farClipPlane = 1000.f;  ///< m

  /// The ray through a screen pixel (origin bottom-left) of a `width` × `height` screen; the
  /// camera looks along its own forward (+z) axis.
  Ray ScreenPointToRay(Vec2 screenPoint, int width, int height) const;
  /// The enabled camera on the object tagged "MainCamera", or nullptr.
  static Camera* Main(Engine& engine);
};

}  // namespace tdk
