#include "platform/engine/settings.h"

#include <fstream>
#include <sstream>

#include "platform/engine/log.h"

namespace tdk {

Settings Settings::Load(const std::filesystem::path& file, Log& log) {
  Settings settings;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.Warning("No settings file at " + file.string());
    return settings;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = ParseJson(text.str());
  if (!parsed || !parsed->is_object()) {
    log.Error("Settings file " + file.string() + " is not a JSON object; using defaults");
    return settings;
  }
  settings.values_ = std::move(*parsed);
  return settings;
}

void Settings::Set(std::string name, std::string value) {
  values_[std::move(name)] = std::move(value);
}

std::optional<std::string> Settings::Get(std::string_view name) const {
  auto it = values_.find(std::string(name));
  if (it == values_.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  return CompactJson(*it);
}

std::string Settings::GetOr(std::string_view name, std::string_view fallback) const {
  return Get(name).value_or(std::string(fallback));
}

}  // namespace tdk
