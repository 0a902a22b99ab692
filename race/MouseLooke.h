#pragma once
// A free-look camera: the mouse turns it (or yaws a body it rides on), W/A/S/D fly it.

#include <string>
#include <string_view>

#include "platform/engine/device.h"
#include "platform/engine/reflection.h"

namespace tdk {

class MouseLooke : public Behaviour<MouseLooke> {
 public:
  static constexpr std::string_view kTypeName = "MouseLooke";
  static void Bind(Binder<MouseLooke>& b);

  Vec2 _mouseAbsolute;                ///< look angles (x yaw, y pitch), degrees
  Vec2 _smoothMouse;                  ///< smoothed look delta of a frame
  Vec2 clampInDegrees{360.f, 180.f};  ///< total yaw and pitch range; 360 or more: free
  CursorLockMode lockCursor = CursorLockMode::None;  ///< applied every frame
  Vec2 sensitivity{2.f, 2.f};                        ///< look gain per axis
  Vec2 smoothing{3.f, 3.f};                          ///< look smoothing per axis
  Vec2 targetDirection;                              ///< the camera's base orientation, degrees
  Vec2 targetCharacterDirection;                     ///< the body's base orientation, degrees
  Ref<GameObject> characterBody;                     ///< takes the yaw when set
  float acceleration = 1.f;                          ///< fly acceleration
  float maxSpeed = 5.f;                              ///< fly speed limit a second
  float dampingSpeed = 0.2f;                         ///< fly damping rate
  std::string fwdKey = "W";                          ///< flies forward
  std::string leftKey = "A";                         ///< flies left
  std::string backKey = "S";                         ///< flies back
  std::string rightKey = "D";                        ///< flies right
  float speedX = 0.f;                                ///< sideways step
  float speedZ = 0.f;                                ///< forward step

  /// An angle range this wide or wider is not clamped.
  static constexpr float kFullTurn = 360.f;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace tdk
