#pragma once
// The "GARAGE" scene: the driver beside the showroom car, the catalogue browser with its
// stats, stars and price, buying, selecting and painting.

#include "platform/engine/scene.h"

namespace tdk {

/// Assembles the garage.
void BuildGarageScene(Scene& scene);

}  // namespace tdk
