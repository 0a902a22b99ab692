#pragma once
// The props of a map scene: speed-up pads, scenery traffic, crowds, road markings, the
// finish flyer and turn-back wall, and the parts every car and pickup carries for them.

#include <filesystem>
#include <vector>

#include "content/track.h"
#include "platform/engine/scene.h"

namespace tdk {

/// The car templates and pickups the props attach to.
struct PropTargets {
  std::vector<GameObject*> rivals;   ///< rival pool templates
  std::vector<GameObject*> players;  ///< the player's car templates
  GameObject* pickups = nullptr;     ///< parent of the dollar pickups
};

/// Adds the props of `track` (the "props" of its file: pads, trucks, crowds, markings) and
/// the finish's flyer and wall to `scene`, and their parts to the cars and pickups.
void BuildTrackProps(Scene& scene, const Track& track, const std::filesystem::path& trackFile,
                     const PropTargets& targets);

}  // namespace tdk
