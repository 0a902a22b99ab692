#pragma once
// The game's names for what the kit and the front end find by name.

#include "platform/engine/engine.h"

namespace tdk {

/// Registers with `engine` the tags, paths, store keys and mixer levels that the kit and the
/// front end look the game's objects and settings up by (its kit::GameNames service).
void RegisterGameNames(Engine& engine);

}  // namespace tdk
