#pragma once
// The daily reward's panels in the main menu: the first-run greeting, the fuel gift notice
// and the no-network notice, with the DailyReward component that shows them.

#include "economy/DailyReward.h"
#include "platform/engine/game_object.h"

namespace tdk {

/// Builds them under the menu's canvas. The wheel panel's builder fills in `carkPanel` and
/// `spinadsicon`.
DailyReward& BuildDailyRewardPanel(GameObject& canvas);

}  // namespace tdk
