#pragma once
// The main menu: the hub between races.

#include "platform/engine/scene.h"

namespace tdk {

/// Assembles "MENU" into `scene`.
void BuildMenuScene(Scene& scene);

}  // namespace tdk
