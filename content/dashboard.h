#pragma once
// The dashboard of a race scene's driving canvas.

#include "platform/engine/game_object.h"

namespace tdk {

/// Adds the kit's dashboard inputs and the dashboard with its read-outs, lamps, control
/// groups and speed message to the driving canvas `vhk`; `controls` is the group of the
/// driving controls that the display types show and hide.
void BuildDashboard(GameObject& vhk, GameObject& controls);

}  // namespace tdk
