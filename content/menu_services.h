#pragma once
// The online services of the main menu: push messages, the review prompt, the rate offer and
// the social network's panel.

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace tdk {

/// Adds them to the menu `scene`, whose `canvas` already holds the panels the offers show.
void BuildMenuServices(Scene& scene, GameObject& canvas);

}  // namespace tdk
