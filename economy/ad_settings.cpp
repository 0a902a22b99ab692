/*
 * Looks up advert settings in the engine's settings service, giving an empty string when the
 * service or the entry is absent, and builds the keyword request from the same lookup.
 */
#include "economy/ad_settings.h"

#include "platform/engine/engine.h"
#include "platform/engine/settings.h"

namespace tdk {

std::string AdUnitSetting(const Engine& engine, std::string_view setting) {
  const Settings* settings = engine.services().settings;
  return settings != nullptr ? settings->GetOr(setting, "") : std::string();
}

AdRequest KeywordRequest(const Engine& engine) {
  return AdRequest{{AdUnitSetting(engine, kAdKeywordSetting)}};
}

}  // namespace tdk
