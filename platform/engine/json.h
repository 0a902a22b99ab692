#pragma once
// The engine's JSON: nlohmann with members kept in the order they were written.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tdk {

/// A JSON document whose objects keep member order.
using Json = nlohmann::ordered_json;

/// Deepest nesting ParseJson accepts; the game's documents nest a few levels.
inline constexpr int kMaxJsonDepth = 64;

/// Parses text; nullopt when it is not JSON or nests deeper than kMaxJsonDepth (never
/// throws). A megabyte of "[" would otherwise become a million nested arrays in memory.
inline std::optional<Json> ParseJson(std::string_view text) {
  bool tooDeep = false;
  const auto limit = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    if (depth >= kMaxJsonDepth &&
        (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)) {
      tooDeep = true;
    }
    return !tooDeep;
  };
  Json parsed = Json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
  if (tooDeep || parsed.is_discarded()) return std::nullopt;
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
