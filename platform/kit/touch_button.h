#pragma once

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/kit/finger.h"

namespace tdk::kit {

/// An on-screen driving button (the gas and handbrake pedals carry the game's tags for them).
class TouchButton : public Behaviour<TouchButton> {
 public:
  static constexpr std::string_view kTypeName = "TouchButton";
  static void Bind(Binder<TouchButton>& b);
  bool pressed = false;  ///< held down
  /// A touch that begins on the button holds it until that finger lifts.
  void Update() override;

 private:
  Finger finger_;
  bool held_ = false;  // a finger holds it (`pressed` may be set apart from fingers)
};

}  // namespace tdk::kit
