#pragma once
// A turntable: a slow spin of its own, and a drag off the interface turns it about the
// world vertical.

#include <string_view>

#include "platform/engine/input.h"
#include "platform/engine/reflection.h"

namespace tdk {

class RotateCommender : public Behaviour<RotateCommender> {
 public:
  static constexpr std::string_view kTypeName = "RotateCommender";
  static void Bind(Binder<RotateCommender>& b);

  Touch touch;                       ///< the first touch as last read
  Vec2 touchPosition;                ///< kept for the scene author; nothing reads it
  Quat rotationY;                    ///< the turn of the last drag step
  float rotateSpeedModifier = 0.3f;  ///< degrees per pixel of drag

  /// Degrees of the idle spin per physics step.
  static constexpr float kSpinPerStep = 0.05f;

  /// True when the first touch is free of the interface.
  bool ClickedOnUi();
  void FixedUpdate() override;
};

}  // namespace tdk
