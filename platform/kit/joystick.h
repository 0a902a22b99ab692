#pragma once

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/kit/finger.h"

namespace tdk::kit {

/// An on-screen stick: a finger that goes down on it drags the knob up to `radius` from the
/// centre; let go, it springs back.
class Joystick : public Behaviour<Joystick> {
 public:
  static constexpr std::string_view kTypeName = "Joystick";
  static void Bind(Binder<Joystick>& b);
  float radius = 100.f;         ///< canvas units of knob travel to full deflection
  Vec2 value;                   ///< x right, y up, within the unit circle
  Ref<ui::RectTransform> knob;  ///< drawn where the finger holds it
  /// Follows the finger, or springs back.
  void Update() override;
  /// Lets go.
  void OnDisable() override;

 private:
  void Show();
  Finger finger_;
};

}  // namespace tdk::kit
