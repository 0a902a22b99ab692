#pragma once
// Number formats the interface shows.

#include <cstdint>
#include <string>

namespace tdk {

/// The number with ',' between groups of three digits ("#,##0": 1234567 → "1,234,567").
std::string GroupThousands(std::int64_t value);

}  // namespace tdk
