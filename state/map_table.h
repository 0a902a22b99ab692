#pragma once
// The six career maps as data: what the menu, the stage set-up and the player car look up
// by the value of `currentmap`.

#include <array>
#include <cstddef>
#include <string_view>

#include "state/keys.h"

namespace tdk {

/// Stages on every map, numbered 1 to kStagesPerMap.
inline constexpr int kStagesPerMap = 20;
/// The `stage` value that marks a versus race; never a career stage.
inline constexpr int kVersusStage = 500;
/// Number of career maps; map indices run 0 to kMapCount - 1.
inline constexpr int kMapCount = 6;

/// One career map.
struct MapInfo {
  int index;                               ///< value of `currentmap` for this map
  std::string_view map;                    ///< the map's name
  std::string_view scene;                  ///< its race scene
  const StoreKey<int32_t>& stage_counter;  ///< key counting the stages won on it
  int open_level;                          ///< player level from which it can be chosen
  std::string_view menu_event;             ///< analytics event of choosing it in the menu
  std::string_view race_event;             ///< analytics event of starting a race on it
};

/// The maps by index.
inline constexpr std::array<MapInfo, kMapCount> kMaps{{
    {0, "Istanbul", "ISTANBUL", keys::_istanbul, 1, "IstanbulClick", "Istanbul-StartRace"},
    {1, "New York", "NEWYORK", keys::_newyork, 2, "NewyorkClick", "NewYork-StartRace"},
    {2, "Alberta", "ALBERTA", keys::_alberta, 3, "AlbertaClick", "Alberta-StartRace"},
    {3, "Nuuk", "NUUK", keys::_nuuk, 10, "NuukClick", "Nuuk-StartRace"},
    {4, "Sahara", "SAHARA", keys::_sahara, 20, "SaharaClick", "Sahara-StartRace"},
    {5, "Salvador", "SALVADOR", keys::_salvador, 30, "SalvadorClick", "Salvador-StartRace"},
}};

/// The map of a `currentmap` value, or nullptr for a value outside 0..5.
constexpr const MapInfo* FindMap(int index) {
  if (index < 0 || index >= kMapCount) return nullptr;
  return &kMaps[static_cast<std::size_t>(index)];
}

}  // namespace tdk
