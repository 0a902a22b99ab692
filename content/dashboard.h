#pragma once
// The dashboard of a race scene's driving canvas.

#include "platform/engine/game_object.h"

namespace tdk {

/// Adds the kit's dashboard inputs and the dashboard with its read-outs, lamps, control
/// groups and speed message to the driving canvas `vhk`.
void BuildDashboard(GameObject& vhk);

}  // namespace tdk
