#pragma once
// A billboard: turns its object to face a camera, every frame or once at the start.

#include <string_view>

#include "platform/engine/camera.h"
#include "platform/engine/reflection.h"

namespace tdk {

class LookAtCamera : public Behaviour<LookAtCamera> {
 public:
  static constexpr std::string_view kTypeName = "LookAtCamera";
  static void Bind(Binder<LookAtCamera>& b);

  Ref<Camera> lookAtCamera;      ///< the camera faced; the main camera when unset at start
  bool lookOnlyOnAwake = false;  ///< turn once at the start only

  /// Turns the object's forward axis toward the camera.
  void LookCam();
  void Start() override;
  void Update() override;
};

}  // namespace tdk
