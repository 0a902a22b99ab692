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

/// Why ParseJson gave no document.
enum class JsonFault { none, syntax, tooDeep, duplicateKey };

/// What ParseJson does with a key that an object gives twice.
enum class DuplicateKeys {
  lastWins,  ///< the later value replaces the earlier one in its place
  refuse,    ///< the text is refused (JsonFault::duplicateKey)
};

/// Parses text in time linear in its length, member order kept; nullopt when it is not JSON,
/// nests deeper than kMaxJsonDepth or (as asked) repeats a key, with the reason in `fault`
/// (never throws). A megabyte of "[" would otherwise become a million nested arrays in memory.
std::optional<Json> ParseJson(std::string_view text,
                              DuplicateKeys duplicates = DuplicateKeys::lastWins,
                              JsonFault* fault = nullptr);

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
