#pragma once

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/kit/finger.h"

namespace tdk::kit {

/// An on-screen steering wheel: a finger that goes down on it turns it round with the drag;
/// let go, it turns back to the centre.
class SteeringWheel : public Behaviour<SteeringWheel> {
 public:
  static constexpr std::string_view kTypeName = "SteeringWheel";
  static void Bind(Binder<SteeringWheel>& b);
  float maxAngle = 180.f;         ///< degrees of wheel turn to full lock, either way
  float returnSpeed = 540.f;      ///< degrees a second it turns back once let go
  float angle = 0.f;              ///< degrees turned, + clockwise (to the right)
  Ref<ui::RectTransform> marker;  ///< a mark at the wheel's top, moved round with it
  /// -1 full left .. 1 full right.
  float Steer() const;
  /// Turns with the finger, or back to the centre.
  void Update() override;
  /// Lets go.
  void OnDisable() override;

 private:
  Finger finger_;
  bool gripped_ = false;  // grip_ holds the finger's last angle about the centre
  float grip_ = 0.f;
};

}  // namespace tdk::kit
