/*
 * Passes pedal changes on to the TouchButton of the same object. Press is the one place that
 * writes the button; without a button only the brake flag changes.
 */
#include "race/gasClick.h"

#include "platform/kit/kit.h"

namespace tdk {

void gasClick::Bind(Binder<gasClick>& b) {
  b.Field("brake", &gasClick::brake)
      .Method("BrakeOn", &gasClick::BrakeOn)
      .Method("BrakeOff", &gasClick::BrakeOff);
}

void gasClick::Start() { Press(!brake); }

void gasClick::BrakeOn() {
  brake = true;
  Press(true);
}

void gasClick::BrakeOff() {
  brake = false;
  Press(false);
}

void gasClick::Press(bool down) {
  if (auto* pedal = gameObject().GetComponent<kit::TouchButton>()) pedal->pressed = down;
}

}  // namespace tdk
