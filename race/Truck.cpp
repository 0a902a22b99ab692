/*
 * Moves along its own forward axis by speed times frame time, whatever the frame rate.
 */
#include "race/Truck.h"

#include "platform/engine/engine.h"

namespace tdk {

void Truck::Bind(Binder<Truck>& b) { b.Field("speed", &Truck::speed); }

void Truck::Update() {
  transform().Translate({0.f, 0.f, static_cast<float>(speed) * engine().time().deltaTime()});
}

}  // namespace tdk
