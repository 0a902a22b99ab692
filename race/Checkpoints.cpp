/*
 * Gathers the children tagged as checkpoints once at start, then turns a checkpoint's name into
 * the name of the one after it, using only how many were gathered, not their own names.
 */
#include "race/Checkpoints.h"

#include <charconv>
#include <cstdint>

#include "state/tags.h"

namespace tdk {

void Checkpoints::Bind(Binder<Checkpoints>& b) {
  b.Field("chk", &Checkpoints::chk)
      .Field("NextCheckpointName", &Checkpoints::NextCheckpointName)
      .Method("ExtractNumberFromString", &Checkpoints::ExtractNumberFromString)
      .Method("GetNextCheckpointName", &Checkpoints::GetNextCheckpointName);
}

void Checkpoints::Start() {
  for (const auto& child : gameObject().Children()) {
    if (child->CompareTag(tags::Checkpoint)) chk.emplace_back(child.get());
  }
}

int Checkpoints::ExtractNumberFromString(std::string s1) {
  std::string digits;
  for (char c : s1) {
    // Digits are joined wherever they stand, so "Waypoint 12" gives 12 but "Lap 2 Waypoint 3"
    // would give 23.
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  int number = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return -1;
  return number;
}

std::string Checkpoints::GetNextCheckpointName(std::string CurrentCheckpointName) {
  const int k = ExtractNumberFromString(std::move(CurrentCheckpointName));
  if (k < 0) {
    NextCheckpointName.clear();
    return NextCheckpointName;
  }
  // In 64 bits, so the largest readable number cannot overflow on its way to the wrap.
  const std::int64_t next = std::int64_t{k} + 1;
  // With five checkpoints last is 4, so "Waypoint 3" leads to "Waypoint 4" and "Waypoint 4" back
  // to "Waypoint 0". An empty list makes last -1, and every number wraps to 0.
  const std::int64_t last = static_cast<std::int64_t>(chk.size()) - 1;
  NextCheckpointName = "Waypoint " + std::to_string(next <= last ? next : 0);
  return NextCheckpointName;
}

}  // namespace tdk
