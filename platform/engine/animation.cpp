/*
 * Keeps a clip's position in seconds; without looping it runs on past the length.
 */
#include "platform/engine/animation.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace tdk {

void Animation::Bind(Binder<Animation>& b) {
  b.Field("clip", &Animation::clip)
      .Field("length", &Animation::length)
      .Field("loop", &Animation::loop)
      .Field("time", &Animation::time);
}

void Animation::Update() {
  time += engine().time().deltaTime();
  // A zero length would make fmod return NaN; 1.25 in a one-second loop becomes 0.25.
  if (loop && length > 0.f) time = std::fmod(time, length);
}

}  // namespace tdk
