#pragma once
// The on-screen driving controls of a race scene's driving canvas.

#include "platform/engine/game_object.h"

namespace tdk {

/// Adds the brake pedal and the steering widgets of the four control schemes (touch
/// buttons, tilt, steering wheel, joystick) to the driving controls group `controls`, with
/// the kit's DrivingControls that shows the chosen scheme's alone and reads them.
void BuildDrivingControls(GameObject& controls);

}  // namespace tdk
