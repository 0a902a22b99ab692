#pragma once
// Number formats the interface shows.

#include <cstdint>
#include <string>

namespace tdk {

/// "#,##0": whole number with ',' between groups of three digits (1234567 → "1,234,567").
std::string FormatThousands(std::int64_t value);

}  // namespace tdk
