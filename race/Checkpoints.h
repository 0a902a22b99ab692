#pragma once
// The track's checkpoints, by the number in their names, and which one comes next.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"

namespace tdk {

class Checkpoints : public Behaviour<Checkpoints> {
 public:
  static constexpr std::string_view kTypeName = "Checkpoints";
  static void Bind(Binder<Checkpoints>& b);

  std::vector<Ref<GameObject>> chk;               ///< checkpoint children, in child order
  std::string NextCheckpointName = "Waypoint 0";  ///< last answer of GetNextCheckpointName

  void Start() override;

  /// The digits of `s1` read as one number; -1 when it has none or they overflow, so a
  /// stray name never passes for a checkpoint number.
  int ExtractNumberFromString(std::string s1);
  /// "Waypoint k+1", wrapping to "Waypoint 0" after the last; "" for a name without a
  /// number, which matches no checkpoint.
  std::string GetNextCheckpointName(std::string CurrentCheckpointName);
};

}  // namespace tdk
