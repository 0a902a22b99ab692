#pragma once
// The paved road of a track as solid static boxes: a ground slab under the cars' y = 0, walled
// round its edge, and a barrier along each edge of every stretch, closed at the ends of a sprint.

#include "content/track.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace tdk {

/// Facing along `heading` (a rotation about the up axis).
Quat Facing(Vec3 heading);

/// A solid box with no body (it never moves), drawn with `material`, under `parent`.
GameObject& StaticBox(GameObject& parent, std::string name, Vec3 centre, Quat rotation, Vec3 size,
                      const char* material);

/// The object "Road" with the ground, its edge wall and the barriers of `track`.
GameObject& BuildRoad(Scene& scene, const Track& track);

/// Lowers `ground` (a road, the arena's slab) by the height `car` rides above the surface, so
/// that cars placed at y = 0 stand on it at rest instead of starting inside it.
void SeatCarsOn(GameObject& ground, const GameObject& car);

}  // namespace tdk
