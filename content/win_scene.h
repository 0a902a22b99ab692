#pragma once
// The reward scene after a won race ("Win").

#include "platform/engine/scene.h"

namespace tdk {

/// Assembles the reward scene: podium, drivers, lights, the player's car, the prize and the
/// buttons on to the next race or the menu.
void BuildWinScene(Scene& scene);

}  // namespace tdk
