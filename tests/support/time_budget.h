#pragma once
// Time budgets of tests that hold the game to a speed: a sanitized build checks every memory
// access and runs several times slower, so its budgets are longer by this factor.

#include <chrono>

namespace tdk::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizedSlowdown = 4;
#else
inline constexpr int kSanitizedSlowdown = 1;
#endif

/// `seconds` of wall time in a plain build, longer in a sanitized one.
inline std::chrono::seconds TimeBudget(int seconds) {
  return std::chrono::seconds(seconds * kSanitizedSlowdown);
}

}  // namespace tdk::test
