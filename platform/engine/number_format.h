#pragma once
// Numbers as the interface shows them.

#include <cstdint>
#include <string>

namespace tdk {

/// A whole number in the "#,##0" form: digits in groups of three, joined by ','.
std::string FormatThousands(std::int64_t value);

}  // namespace tdk
