/*
 * Infers from stored progress alone whether a race has counted.
 */
#include "state/career.h"

#include <algorithm>

#include "state/keys.h"
#include "state/map_table.h"

namespace tdk {

bool HasRaced(const PlayerStore& store) {
  // Either sign is enough: with currentExp at 0, one stage counter at 1 gives true.
  return store.Get(keys::currentExp) > 0.f ||
         std::any_of(kMaps.begin(), kMaps.end(),
                     [&](const MapInfo& map) { return store.Get(map.stage_counter) > 0; });
}

}  // namespace tdk
