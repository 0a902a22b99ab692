#include "platform/kit/touch_button.h"

#include "platform/engine/engine.h"

namespace tdk::kit {

void TouchButton::Bind(Binder<TouchButton>& b) { b.Field("pressed", &TouchButton::pressed); }

void TouchButton::Update() {
  // Only a finger going down or lifting changes it: the race flow may press it meanwhile.
  const bool held = finger_.Follow(engine(), gameObject()) != nullptr;
  if (held != held_) pressed = held;
  held_ = held;
}

}  // namespace tdk::kit
