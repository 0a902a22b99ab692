#pragma once
// A touch-orbit camera around a target. In the menu it idles on its animation and takes
// over for ten seconds after each drag; elsewhere the animation runs while no finger is
// down and the interface canvas hides during a drag.

#include <string>
#include <string_view>

#include "platform/engine/animation.h"
#include "platform/engine/reflection.h"

namespace tdk {

class CameraOrbit : public Behaviour<CameraOrbit> {
 public:
  static constexpr std::string_view kTypeName = "CameraOrbit";
  static void Bind(Binder<CameraOrbit>& b);

  Ref<GameObject> target;        ///< orbit centre
  float distance = 10.f;         ///< from the target; raised to kMinDistance each late step
  float xSpeed = 250.f;          ///< yaw gain
  float ySpeed = 120.f;          ///< pitch gain
  float yMinLimit = -20.f;       ///< lowest pitch, degrees
  float yMaxLimit = 80.f;        ///< highest pitch, degrees
  float x = 0.f;                 ///< yaw, degrees
  float y = 0.f;                 ///< pitch, degrees
  Ref<Animation> anim;           ///< the idle animation (the object's own)
  Ref<GameObject> cnv;           ///< interface hidden while orbiting outside the menu
  float animfloat = 0.f;         ///< seconds until the menu's idle animation resumes
  const Scene* scene = nullptr;  ///< the scene the camera lives in
  std::string activeScene;       ///< its name
  float prevDistance = 0.f;      ///< distance at the last placement

  /// The scene where the camera idles on its animation.
  static constexpr std::string_view kMenuScene = "MENU";
  static constexpr float kMinDistance = 2.f;
  /// Units closer per scroll-wheel step.
  static constexpr float kZoomStep = 2.f;
  /// Seconds after the last drag before the menu's idle animation resumes.
  static constexpr float kIdleDelay = 10.f;
  /// Touch movement scale of a drag (per pixel, before the speeds).
  static constexpr float kDragScale = 0.02f;
  /// The top-left corner (pixels at 200 dpi) where a drag never orbits.
  static constexpr float kCornerWidth = 380.f, kCornerHeight = 250.f, kCornerDpi = 200.f;

  /// True when the first touch is free of the interface.
  bool ClickedOnUi();
  /// `angle` brought once into -360..360, then clamped to [min, max].
  float ClampAngle(float angle, float min, float max);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool InMenu() const { return activeScene == kMenuScene; }
  void Place();
};

}  // namespace tdk
