#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/kit/car_input.h"
#include "platform/kit/control_panel.h"
#include "platform/kit/joystick.h"
#include "platform/kit/steering_wheel.h"
#include "platform/kit/touch_button.h"

namespace tdk::kit {

/// The on-screen driving controls of the mobile controller setting: shows the widgets of the
/// scheme the panel has chosen, hides the others, and reads them with the brake pedal.
class DrivingControls : public Behaviour<DrivingControls> {
 public:
  static constexpr std::string_view kTypeName = "DrivingControls";
  static void Bind(Binder<DrivingControls>& b);
  Ref<ControlPanel> panel;               ///< its scheme is followed; found above when unset
  std::vector<Ref<GameObject>> schemes;  ///< each scheme's widgets, by code, shown alone
  Ref<TouchButton> left;                 ///< scheme 0 steers with these two
  Ref<TouchButton> right;
  Ref<SteeringWheel> wheel;  ///< scheme 2
  Ref<Joystick> stick;       ///< scheme 3: across steers, up is gas, down brakes
  Ref<TouchButton> brake;    ///< the brake pedal of every scheme
  int shown = -1;            ///< the scheme whose widgets show; -1 before the first frame
  /// The held axis scheme 1 steers by: the device's sideways lean, -1 .. 1 (the front end
  /// feeds it from the tilt sensor, or on a desktop from the mouse or keys).
  static constexpr std::string_view kTiltAxis = "Tilt";
  /// What the shown scheme's widgets ask for.
  CarInput Read() const;
  /// Shows the widgets of the panel's scheme when it changed.
  void Update() override;
};

}  // namespace tdk::kit
