#pragma once
// Every key of the player state store, each bound to its one type and its absent value.
// Constants carry the stored names exactly, odd spellings included: the names are the
// save format.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/player_store.h"

namespace tdk {

/// A catalogue key as plain data, for code that walks the whole catalogue.
struct KeyInfo {
  std::string_view name;  ///< the stored key
  StoreType type;         ///< the one type it is used with
};

namespace keys {

// Money and fuel.
inline constexpr StoreKey<int32_t> dollar{"dollar", 0};
inline constexpr StoreKey<int32_t> fuel{"fuel", 0};

// Progress; the first run sets the level keys to 1 and maxExp to 100.
inline constexpr StoreKey<int32_t> currentLevel{"currentLevel", 0};
inline constexpr StoreKey<float> currentExp{"currentExp", 0.f};
inline constexpr StoreKey<float> maxExp{"maxExp", 0.f};
inline constexpr StoreKey<int32_t> menuLevel{"menuLevel", 0};
inline constexpr StoreKey<int32_t> currentmap{"currentmap", 0};
inline constexpr StoreKey<int32_t> stage{"stage", 0};
inline constexpr StoreKey<int32_t> _istanbul{"_istanbul", 0};
inline constexpr StoreKey<int32_t> _newyork{"_newyork", 0};
inline constexpr StoreKey<int32_t> _alberta{"_alberta", 0};
inline constexpr StoreKey<int32_t> _nuuk{"_nuuk", 0};
inline constexpr StoreKey<int32_t> _sahara{"_sahara", 0};
inline constexpr StoreKey<int32_t> _salvador{"_salvador", 0};

// Player, driver and car.
inline constexpr StoreKey<int32_t> first{"first", 0};
inline constexpr StoreKey<std::string> name{"name", ""};
inline constexpr StoreKey<int32_t> charint{"charint", 0};
inline constexpr StoreKey<std::string> plk{"plk", ""};
inline constexpr StoreKey<int32_t> selectCar{"selectCar", 0};
inline constexpr StoreKey<int32_t> icar{"icar", 0};

// Settings; the two volumes and LocaleKey are the keys read with their own default.
inline constexpr StoreKey<int32_t> checkint{"checkint", 0};
inline constexpr StoreKey<int32_t> chosecontrol{"chosecontrol", 0};
inline constexpr StoreKey<int32_t> landscapemode{"landscapemode", 0};
inline constexpr StoreKey<int32_t> SetRes{"SetRes", 0};
inline constexpr StoreKey<int32_t> ppeffectAmbient{"ppeffectAmbient", 0};
inline constexpr StoreKey<int32_t> ppeffectBlur{"ppeffectBlur", 0};
inline constexpr StoreKey<float> musicVolume{"musicVolume", 1.f};
inline constexpr StoreKey<float> sfxVolume{"sfxVolume", 1.f};
inline constexpr StoreKey<int32_t> lin{"lin", 0};
inline constexpr StoreKey<int32_t> LocaleKey{"LocaleKey", 0};

// One-time flags and reward bookkeeping.
inline constexpr StoreKey<int32_t> firstlogin_menu{"firstlogin_menu", 0};
inline constexpr StoreKey<int32_t> dailyspin{"dailyspin", 0};
inline constexpr StoreKey<std::string> PlayDateOld{"PlayDateOld", ""};
inline constexpr StoreKey<int32_t> rewinsta{"rewinsta", 0};
inline constexpr StoreKey<int32_t> rewyoutube{"rewyoutube", 0};
inline constexpr StoreKey<int32_t> rateint{"rateint", 0};
inline constexpr StoreKey<int32_t> firstrev{"firstrev", 0};

/// The key as data.
constexpr KeyInfo Info(const StoreKey<int32_t>& key) { return {key.name, StoreType::Int}; }
/// The key as data.
constexpr KeyInfo Info(const StoreKey<float>& key) { return {key.name, StoreType::Float}; }
/// The key as data.
constexpr KeyInfo Info(const StoreKey<std::string>& key) { return {key.name, StoreType::Text}; }

/// Every key above; a new key goes here too.
inline constexpr std::array kCatalogue{
    Info(dollar),
    Info(fuel),
    Info(currentLevel),
    Info(currentExp),
    Info(maxExp),
    Info(menuLevel),
    Info(currentmap),
    Info(stage),
    Info(_istanbul),
    Info(_newyork),
    Info(_alberta),
    Info(_nuuk),
    Info(_sahara),
    Info(_salvador),
    Info(first),
    Info(name),
    Info(charint),
    Info(plk),
    Info(selectCar),
    Info(icar),
    Info(checkint),
    Info(chosecontrol),
    Info(landscapemode),
    Info(SetRes),
    Info(ppeffectAmbient),
    Info(ppeffectBlur),
    Info(musicVolume),
    Info(sfxVolume),
    Info(lin),
    Info(LocaleKey),
    Info(firstlogin_menu),
    Info(dailyspin),
    Info(PlayDateOld),
    Info(rewinsta),
    Info(rewyoutube),
    Info(rateint),
    Info(firstrev),
};

}  // namespace keys
}  // namespace tdk
