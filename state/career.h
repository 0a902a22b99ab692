#pragma once
// Whether the player has raced yet, as the store shows it: nothing asks for a rating before.

#include "platform/engine/player_store.h"

namespace tdk {

/// True once a race has paid experience or won a stage.
bool HasRaced(const PlayerStore& store);

}  // namespace tdk
