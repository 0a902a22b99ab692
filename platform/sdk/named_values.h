#pragma once
// The names SDK status codes travel under (in logs and driver requests), both ways.

#include <string_view>
#include <utility>

namespace tdk {

/// One code and its name.
template <class E>
using NamedValue = std::pair<E, std::string_view>;

/// The name of `value` in `table`; the last entry's name when it is not there.
template <class E, std::size_t N>
constexpr std::string_view NameOf(const NamedValue<E> (&table)[N], E value) {
  for (const auto& [code, name] : table)
    if (code == value) return name;
  return table[N - 1].second;
}

/// The code named `name` in `table`; false (and `out` unchanged) when none is.
template <class E, std::size_t N>
constexpr bool ValueNamed(const NamedValue<E> (&table)[N], std::string_view name, E& out) {
  for (const auto& [code, known] : table) {
    if (known == name) {
      out = code;
      return true;
    }
  }
  return false;
}

}  // namespace tdk
