/*
 * Works out whether a play still runs from its start time and the engine's clock, without a
 * per-frame update.
 */
#include "platform/engine/playback.h"

#include "platform/engine/engine.h"

namespace tdk {

double Playback::Now(const GameObject& owner) const {
  const Engine* e = owner.GetEngine();
  // Without an engine, time stands at zero.
  if (e == nullptr) return 0.0;
  return clock_ == Clock::Real ? e->time().unscaledTimeExact() : e->time().timeExact();
}

void Playback::Start(const GameObject& owner) {
  playing_ = true;
  startedAt_ = Now(owner);
}

bool Playback::Playing(const GameObject& owner, float length, bool loop) const {
  return playing_ && (loop || Now(owner) - startedAt_ < static_cast<double>(length));
}

}  // namespace tdk
