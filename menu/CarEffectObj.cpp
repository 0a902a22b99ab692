/*
 * Flips two toggles together on each press, with tint as the shared state.
 */
#include "menu/CarEffectObj.h"

namespace tdk {

void CarEffectObj::Bind(Binder<CarEffectObj>& b) {
  b.Field("ts", &CarEffectObj::ts)
      .Field("tf", &CarEffectObj::tf)
      .Field("tint", &CarEffectObj::tint)
      .Method("OnMouseDown", &CarEffectObj::OnMouseDown);
}

void CarEffectObj::OnMouseDown() {
  // Decided by tint alone, so toggles that differ are brought back in step.
  const bool on = tint == 0;
  if (ui::Toggle* t = ts.get()) t->SetIsOn(on);
  if (ui::Toggle* t = tf.get()) t->SetIsOn(on);
  tint = on ? 1 : 0;
}

}  // namespace tdk
