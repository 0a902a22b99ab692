/*
 * Sinks its object at a constant rate, scaled by frame time: half a second covers 0.4 units at any
 * frame rate.
 */
#include "race/firstCamAnim.h"

#include "platform/engine/engine.h"

namespace tdk {

void firstCamAnim::Bind(Binder<firstCamAnim>& b) { (void)b; }

void firstCamAnim::Update() {
  transform().Translate({0.f, -kSinkSpeed * engine().time().deltaTime(), 0.f});
}

}  // namespace tdk
