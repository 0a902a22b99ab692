#pragma once
// The scenes that bring a new player in: the boot screen (the build's first scene), the
// character screen and the tutorial with its practice run.

#include "platform/engine/scene.h"

namespace tdk {

/// Name of the boot scene.
inline constexpr const char* kBootScene = "Boot";

/// Assembles the boot screen.
void BuildBootScene(Scene& scene);
/// Assembles "character".
void BuildCharacterScene(Scene& scene);
/// Assembles "tutorial".
void BuildTutorialScene(Scene& scene);

}  // namespace tdk
