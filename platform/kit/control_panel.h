#pragma once

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/kit/chase_camera.h"

namespace tdk::kit {

/// The in-race control panel on VHK_Canvas.
class ControlPanel : public Behaviour<ControlPanel> {
 public:
  static constexpr std::string_view kTypeName = "ControlPanel";
  static void Bind(Binder<ControlPanel>& b);
  Ref<ChaseCamera> chaseCamera;  ///< found on the camera rig by its tag when unset
  int controlScheme = 0;  ///< mobile controller setting: 0 touch, 1 tilt, 2 wheel, 3 joystick
  /// The back key presses it; found at the pause button's path when unset.
  Ref<ui::Button> pauseButton;
  /// The back key presses it instead while it is usable (the pause menu is open); found at
  /// the resume button's path when unset.
  Ref<ui::Button> resumeButton;

  /// Advances the chase camera to its next mode.
  void SwitchCamera();
  /// Has the player's car put back on the road (PlayerDriver::PutBack).
  void PutCarBack();
  /// Applies the stored scheme (GameNames::schemeKey) when the engine has a store.
  void Start() override;
  /// C or a gamepad's Y switches the camera; R or a gamepad's Back puts the car back on the
  /// road; the back key (Escape) or a gamepad's Start resumes from the pause menu when it is
  /// open, and pauses otherwise.
  void Update() override;
  /// Store and apply scheme 0, 1, 2 or 3.
  void CheckTouchScreen() { Choose(0); }
  void CheckGyro() { Choose(1); }
  void CheckSteeringWheel() { Choose(2); }
  void CheckJoystick() { Choose(3); }
  /// Sets the mobile controller setting; a code outside 0 to 3 leaves it as it is.
  void Apply(int code);

 private:
  void Choose(int code);
};

}  // namespace tdk::kit
