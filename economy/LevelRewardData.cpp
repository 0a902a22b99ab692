/*
 * Converts one milestone record to and from its saved JSON form. Reading is tolerant: each member
 * is checked on its own, so a bad one is reported by name while the others are still taken over.
 * Numbers pass through one range check, but the claim mark has its own rule that leans towards
 * claimed.
 */
#include "economy/LevelRewardData.h"

#include <cstdint>
#include <limits>

namespace tdk {

namespace {

// A whole JSON number from `least` to the int range; nullopt for anything else.
std::optional<int> WholeNumber(const Json& value, std::int64_t least) {
  std::int64_t n = 0;
  if (value.is_number_integer()) {
    // Tested while still unsigned, since a value above the signed 64-bit range would turn negative
    // in the conversion below.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      return std::nullopt;
    n = value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    // The range test comes before the cast because converting an out-of-range double to an integer
    // is undefined; written as a negation, it also rejects NaN. A value of 3.5 casts to 3, which
    // differs from 3.5, so it is refused.
    const double d = value.get<double>();
    // 3.0 is the whole number a hand edit or another writer may leave.
    if (!(d >= static_cast<double>(std::numeric_limits<int>::min()) &&
          d <= static_cast<double>(std::numeric_limits<int>::max())) ||
        static_cast<double>(static_cast<std::int64_t>(d)) != d)
      return std::nullopt;
    n = static_cast<std::int64_t>(d);
  } else {
    return std::nullopt;
  }
  if (n < least || n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

void LevelRewardData::Bind(RecordBinder<LevelRewardData>& b) {
  b.Field("level", &LevelRewardData::level)
      .Field("reward", &LevelRewardData::reward)
      .Field("classNAME", &LevelRewardData::classNAME)
      .Field("takeReward", &LevelRewardData::takeReward);
}

Json LevelRewardData::ToJson() const {
  Json out = Json::object();
  out["level"] = level;
  out["reward"] = reward;
  out["classNAME"] = classNAME;
  out["takeReward"] = takeReward;
  return out;
}

void LevelRewardData::Read(const Json& saved, std::vector<std::string>& problems) {
  if (!saved.is_object()) {
    problems.emplace_back("the record is not an object");
    return;
  }
  if (const auto it = saved.find("level"); it != saved.end()) {
    // Levels start at 1, so a saved 0 is reported and the record's own level stays.
    if (const auto n = WholeNumber(*it, 1)) {
      level = *n;
    } else {
      problems.emplace_back("level");
    }
  }
  // A negative reward would take money on a claim.
  if (const auto it = saved.find("reward"); it != saved.end()) {
    if (const auto n = WholeNumber(*it, 0)) {
      reward = *n;
    } else {
      problems.emplace_back("reward");
    }
  }
  if (const auto it = saved.find("classNAME"); it != saved.end()) {
    if (it->is_string()) {
      classNAME = it->get<std::string>();
    } else {
      problems.emplace_back("classNAME");
    }
  }
  if (const auto it = saved.find("takeReward"); it != saved.end()) {
    // Both 0 and 0.0 read as unclaimed, and the integer 1 as claimed. Anything else, such as 2,
    // 1.0 or true, is reported yet still stored as 1.
    const bool unclaimed = it->is_number() && it->get<double>() == 0.0;
    if (!unclaimed && !(it->is_number_integer() && it->get<std::int64_t>() == 1))
      problems.emplace_back("takeReward");
    takeReward = unclaimed ? 0 : 1;
  }
}

}  // namespace tdk
