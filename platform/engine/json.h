#pragma once
// The engine's JSON: nlohmann with members kept in the order they were written.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tdk {

/// A JSON document whose objects keep member order.
using Json = nlohmann::ordered_json;

/// Parses text; nullopt when it is not JSON (never throws).
inline std::optional<Json> ParseJson(std::string_view text) {
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

/// Pretty text with four-space indentation, as the save files are written; invalid UTF-8 in
/// texts is replaced rather than failing the save.
inline std::string PrettyJson(const Json& json) {
  return json.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

/// Compact one-line text.
inline std::string CompactJson(const Json& json) {
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tdk
