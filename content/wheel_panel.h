#pragma once
// The prize wheel in the main menu: the menu's wheel button with its advert marker, and the
// wheel panel with its eight painted segments, spin button, balance and prize panel.

#include "economy/DailyReward.h"
#include "economy/WheelManager.h"
#include "platform/engine/game_object.h"

namespace tdk {

/// Builds them under the menu's canvas and wires them to `daily`; the advert panels' builder
/// fills in the wheel's `ads`.
WheelManager& BuildWheelPanel(GameObject& canvas, DailyReward& daily);

}  // namespace tdk
