#pragma once
// The main menu's milestone panel: an opening button with the unclaimed marker, and the panel
// with one button per level of content/data/milestones.json.

#include "economy/LevelRewardsController.h"
#include "platform/engine/game_object.h"

namespace tdk {

/// Builds the panel under the menu's canvas ("Milestones/…"); returns its controller.
LevelRewardsController& BuildMilestonePanel(GameObject& canvas);

}  // namespace tdk
