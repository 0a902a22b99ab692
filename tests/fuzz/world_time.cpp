// The world-time reply and the stored date of the last gift over any bytes: the first line
// is the reply's body, the rest the stored date. A date taken from a reply must read back
// as a calendar date, and neither reader may crash.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "economy/DailyReward.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view body = input.substr(0, split);
  const std::string_view stored =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  if (const auto date = tdk::DailyReward::DateInReply(body)) {
    if (date->size() != 10 || !tdk::DailyReward::ReadDate(*date)) std::abort();
  }
  if (const auto days = tdk::DailyReward::ReadDate(stored)) {
    // Four-digit years only: day numbers stay within years 0 to 9999.
    if (*days < -719528 || *days > 2932896) std::abort();
  }
  return 0;
}
