/*
 * Turns an object toward a camera: Start falls back to the main camera if none is set, and LookCam
 * runs either once there or on each Update.
 */
#include "race/LookAtCamera.h"

#include "platform/engine/engine.h"

namespace tdk {

void LookAtCamera::Bind(Binder<LookAtCamera>& b) {
  b.Field("lookAtCamera", &LookAtCamera::lookAtCamera)
      .Field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake)
      .Method("LookCam", &LookAtCamera::LookCam);
}

void LookAtCamera::Start() {
  if (!lookAtCamera) lookAtCamera = Camera::Main(engine());
  if (lookOnlyOnAwake) LookCam();
}

void LookAtCamera::Update() {
  if (!lookOnlyOnAwake) LookCam();
}

void LookAtCamera::LookCam() {
  // A scene without a main camera leaves the billboard as it stands.
  const Camera* camera = lookAtCamera.get();
  if (camera == nullptr) return;
  Transform& self = transform();
  const Vec3 gap = camera->transform().Position() - self.Position();
  // A zero gap gives no direction to look along, so the rotation is kept.
  if (gap.Length() > 0.f) self.SetRotation(Quat::LookRotation(gap));
}

}  // namespace tdk
