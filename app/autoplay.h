#pragma once
// The autoplay bot: plays career races as a player would, through the driver protocol's
// operations, and prints a line a race.

#include <ostream>

#include "app/game.h"

namespace tdk {

/// Plays `races` career races from whatever the data folder holds (a fresh folder plays the
/// first run first), printing the table of races to `out`; 0 when all were played, 1 (with a
/// line on `out`) when the game stood in its way.
int Autoplay(Game& game, int races, std::ostream& out);

}  // namespace tdk
