#pragma once
// Time budgets of tests that hold the game to a speed: a sanitized build checks every memory
// access and runs several times slower, so its budgets are longer by this factor.

#include <chrono>

namespace tdk::test {

// GCC names the sanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define TDK_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TDK_TEST_SANITIZED 1
#endif
#endif

#ifdef TDK_TEST_SANITIZED
inline constexpr int kSanitizedSlowdown = 4;
#else
inline constexpr int kSanitizedSlowdown = 1;
#endif

/// `seconds` of wall time in a plain build, longer in a sanitized one.
inline std::chrono::seconds TimeBudget(int seconds) {
  return std::chrono::seconds(seconds * kSanitizedSlowdown);
}

}  // namespace tdk::test
