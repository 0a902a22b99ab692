#pragma once
// The one leaderboard of the games service: the player's level.

#include <string_view>

namespace tdk {

/// Setting holding the id of the level leaderboard; the reward scene reports to it and the
/// leaderboard button shows it.
inline constexpr std::string_view kLevelLeaderboardSetting = "levelLeaderboardId";

}  // namespace tdk
