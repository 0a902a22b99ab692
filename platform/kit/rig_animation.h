#pragma once

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/reflection.h"

namespace tdk::kit {

/// The intro camera rig's animation: moves the rig along its authored path while enabled.
class RigAnimation : public Behaviour<RigAnimation> {
 public:
  static constexpr std::string_view kTypeName = "RigAnimation";
  static void Bind(Binder<RigAnimation>& b);
  Vec3 velocity{0.f, 0.f, 3.f};  ///< rig motion, units per second, in its own axes
  /// Moves the rig by this frame's share of `velocity`.
  void Update() override;
};

}  // namespace tdk::kit
