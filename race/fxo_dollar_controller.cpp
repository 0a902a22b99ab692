/*
 * Start draws two independent offsets and shifts the pickup once, leaving its height alone: draws
 * of 3 and −2 move it by (−3, 0, 2).
 */
#include "race/fxo_dollar_controller.h"

#include "platform/engine/engine.h"

namespace tdk {

void fxo_dollar_controller::Bind(Binder<fxo_dollar_controller>& b) { (void)b; }

void fxo_dollar_controller::Start() {
  Random& random = engine().random();
  const float a = random.Range(-kSpread, kSpread);
  const float b = random.Range(-kSpread, kSpread);
  transform().SetPosition(transform().Position() + Vec3{-a, 0.f, -b});
}

}  // namespace tdk
