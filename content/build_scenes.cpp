#include "content/build_scenes.h"

namespace tdk {

SceneRegistry BuildScenes() {
  SceneRegistry scenes;
  // Each game scene registers here as it is authored; the first one added is the boot scene.
  return scenes;
}

}  // namespace tdk
