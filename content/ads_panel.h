#pragma once
// The main menu's rewarded adverts: the AdsReward component, the watch-for-dollars panel
// with the button that opens it, and the advert button of the out-of-fuel panel.

#include "economy/AdsReward.h"
#include "economy/DailyReward.h"
#include "economy/WheelManager.h"
#include "platform/engine/game_object.h"

namespace tdk {

/// Builds them under the menu's canvas; `fuelPanel` is the menu's out-of-fuel panel.
AdsReward& BuildAdsPanel(GameObject& canvas, GameObject& fuelPanel, DailyReward& daily,
                         WheelManager& wheel);

}  // namespace tdk
