#pragma once
// Numbers as the interface shows them and as control names carry them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tdk {

/// The "#,##0" format: digits grouped by three with ','.
std::string ThousandsText(std::int64_t value);

/// A whole name as an integer, surrounding blanks and a leading '+' allowed; nullopt otherwise.
std::optional<int> ParseWholeNumber(std::string_view text);

}  // namespace tdk
