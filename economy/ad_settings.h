#pragma once
// What every advert request of the game carries, from the settings.

#include <string>
#include <string_view>

#include "platform/sdk/adverts.h"

namespace tdk {

class Engine;

/// Setting naming the one keyword of every advert request.
inline constexpr std::string_view kAdKeywordSetting = "adKeyword";

/// The advert unit named by `setting`, empty when the settings lack it.
std::string AdUnitSetting(const Engine& engine, std::string_view setting);
/// The keyword request of every advert load.
AdRequest KeywordRequest(const Engine& engine);

}  // namespace tdk
