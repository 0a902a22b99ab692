/*
 * Converts a held finger's offset from the stick's centre into a deflection of at most length 1,
 * and draws the knob to match. The value is rebuilt from zero each frame, which is what springs it
 * back.
 */
#include "platform/kit/joystick.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace tdk::kit {

void Joystick::Bind(Binder<Joystick>& b) {
  b.Field("radius", &Joystick::radius)
      .Field("value", &Joystick::value)
      .Field("knob", &Joystick::knob);
}

void Joystick::Update() {
  const ui::RectTransform* rect = gameObject().GetComponent<ui::RectTransform>();
  const Touch* touch = rect != nullptr ? finger_.Follow(engine(), gameObject()) : nullptr;
  value = {};
  // A radius of zero or less would break the division, so the stick then stays centred.
  if (touch != nullptr && radius > 0.f) {
    value = FromCentre(engine(), *rect, touch->position) * (1.f / radius);
    // Beyond the rim the knob stays on it, pointing at the finger.
    const float length = std::hypot(value.x, value.y);
    // With radius 100, a finger 150 units to the right gives 1.5, cut back to 1.
    if (length > 1.f) value = value * (1.f / length);
  }
  Show();
}

void Joystick::OnDisable() {
  finger_.Release();
  value = {};
  Show();
}

void Joystick::Show() {
  if (ui::RectTransform* k = knob.get()) k->anchoredPosition = value * radius;
}

}  // namespace tdk::kit
