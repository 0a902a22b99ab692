#pragma once
// The arena: free driving on open ground, entered from the main menu.

#include "platform/engine/scene.h"

namespace tdk {

/// Assembles the "ARENA" scene.
void BuildArenaScene(Scene& scene);

}  // namespace tdk
