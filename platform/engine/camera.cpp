/*
 * Turns a screen pixel into a world ray through the camera's pose, and finds the main camera by
 * its tag.
 */
#include "platform/engine/camera.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace tdk {

void Camera::Bind(Binder<Camera>& b) {
  b.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint, int width, int height) const {
  // A zero or negative size counts as 1, so the divisions below stay finite.
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float h = static_cast<float>(height > 0 ? height : 1);
  const float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.f);
  // Normalised device coordinates, -1..1 each way.
  const float nx = screenPoint.x / w * 2.f - 1.f;
  const float ny = screenPoint.y / h * 2.f - 1.f;
  // At 60 degrees tanHalf is about 0.577, so the right edge of a 200 by 100 screen gives x of
  // about 1.155.
  const Vec3 local{nx * tanHalf * (w / h), ny * tanHalf, 1.f};
  const WorldPose pose = transform().World();
  const Vec3 dir = pose.rotation * local;
  return {pose.position, dir * (1.f / dir.Length())};
}

Camera* Camera::Main(Engine& engine) {
  GameObject* o = engine.FindWithTag("MainCamera");
  Camera* camera = o != nullptr ? o->GetComponent<Camera>() : nullptr;
  // One tagged object is tried; if its camera is missing or off, no other is looked for.
  return camera != nullptr && camera->IsActiveAndEnabled() ? camera : nullptr;
}

}  // namespace tdk
