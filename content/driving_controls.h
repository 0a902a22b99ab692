#pragma once
// The on-screen driving controls of a race scene's driving canvas.

#include <string>

#include "platform/engine/game_object.h"

namespace tdk {

/// A pedal the player holds: the kit's touch button, drawn translucent with the icon `icon`
/// of the icon font.
GameObject& Pedal(GameObject& parent, std::string name, Vec2 at, Vec2 size, std::string icon);

/// Adds the brake pedal and the steering widgets of the four control schemes (touch
/// buttons, tilt, steering wheel, joystick) to the driving controls group `controls`, with
/// the kit's DrivingControls that shows the chosen scheme's alone and reads them.
void BuildDrivingControls(GameObject& controls);

}  // namespace tdk
