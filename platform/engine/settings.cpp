/*
 * Reads a JSON object into two copies. Set overrides values_, which Get answers from, while file_
 * stays as loaded so that RequireAddress can return to it when an override is refused. A failed
 * Load gives empty settings, on which Get yields nullopt and GetOr its fallback.
 */
#include "platform/engine/settings.h"

#include "platform/engine/data_folder.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace tdk {

Settings Settings::Load(const std::filesystem::path& file, Log& log) {
  Settings settings;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    log.Warning("No settings file at " + file.string());
    return settings;
  }
  // The user names this file, so a link is theirs to follow; a device or a FIFO is not read.
  const std::optional<std::string> text =
      ReadRegularFile(file, DataFolder::kMaxReadBytes, /*followLinks=*/true, log);
  // A file that could not be read joins the path of one that does not parse.
  const auto parsed = text ? ParseJson(*text) : std::nullopt;
  if (!parsed || !parsed->is_object()) {
    log.Error("Settings file " + file.string() + " is not a JSON object; using defaults");
    return settings;
  }
  settings.values_ = *parsed;
  settings.file_ = std::move(*parsed);
  return settings;
}

void Settings::Set(std::string name, std::string value) {
  values_[std::move(name)] = std::move(value);
}

std::optional<std::string> Settings::Get(std::string_view name) const {
  auto it = values_.find(std::string(name));
  if (it == values_.end()) return std::nullopt;
  // Strings are returned bare, without the quotes JSON would put around them.
  if (it->is_string()) return it->get<std::string>();
  return CompactJson(*it);
}

std::string Settings::GetOr(std::string_view name, std::string_view fallback) const {
  return Get(name).value_or(std::string(fallback));
}

bool Settings::RequireAddress(std::string_view name, Log& log) {
  const std::optional<std::string> value = Get(name);
  // An absent setting passes; only a value that is present can be refused.
  if (!value || IsWebAddress(*value)) return true;
  const std::string key(name);
  const auto authored = file_.find(key);
  const std::string fallback =
      authored != file_.end() && authored->is_string() ? authored->get<std::string>() : "";
  // The refused value itself stays out of the log: it is outside input.
  if (IsWebAddress(fallback)) {
    values_[key] = fallback;
    log.Error("Setting " + key + " is not an http or https address; using " + fallback);
  } else {
    // Reached also when the refused value came from the file itself, since the fallback is then
    // that same value.
    values_.erase(key);
    log.Error("Setting " + key + " is not an http or https address; it is left unset");
  }
  return false;
}

}  // namespace tdk
