#pragma once
// The scenes of the build, in order: the first is the scene the game starts with.

#include "platform/engine/scene.h"

namespace tdk {

/// Every scene the game can load.
SceneRegistry BuildScenes();

}  // namespace tdk
