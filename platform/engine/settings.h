#pragma once
// Settings the game reads by name (endpoint addresses, advert unit ids, leaderboard id,
// outside pages): content/data/settings.json, overridden by --set name=value.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/json.h"

namespace tdk {

class Log;

class Settings {
 public:
  Settings() = default;
  /// Reads a settings file (an object of name → value); a bad file is logged and skipped.
  static Settings Load(const std::filesystem::path& file, Log& log);
  /// Overrides one setting with a text value.
  void Set(std::string name, std::string value);
  /// Text of a setting (numbers and booleans as written), nullopt if absent.
  std::optional<std::string> Get(std::string_view name) const;
  /// Text of a setting, or `fallback`.
  std::string GetOr(std::string_view name, std::string_view fallback) const;
  /// All settings as JSON.
  const Json& All() const { return values_; }
  /// Makes sure the setting `name`, if set, is an http or https address: any other value is
  /// refused with a log line and replaced by the settings file's value, or removed when that
  /// is no such address either. False when the value was refused.
  bool RequireAddress(std::string_view name, Log& log);

 private:
  Json values_ = Json::object();
  Json file_ = Json::object();  // as the settings file gave them, before any override
};

}  // namespace tdk
