#pragma once
// The versus mode in the main menu: the matchmaking panel's rival and player cards, map
// cards, indicators and countdown, the versus and arena buttons with their lock overlays,
// and the vsController that runs them.

#include "economy/DailyReward.h"
#include "menu/menu.h"
#include "modes/vsController.h"
#include "platform/engine/game_object.h"

namespace tdk {

/// Fills `versus` (the matchmaking panel, with its "Close" button) and wires `vsEntry`'s
/// search and the buttons on `home` to a vsController under `canvas`.
vsController& BuildVersusPanel(GameObject& canvas, GameObject& home, menu& m, DailyReward& daily,
                               GameObject& vsEntry, GameObject& versus);

}  // namespace tdk
