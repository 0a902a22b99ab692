#include "platform/engine/particle_system.h"

#include "platform/engine/engine.h"

namespace tdk {

void ParticleSystem::Bind(Binder<ParticleSystem>& b) {
  b.Field("duration", &ParticleSystem::duration)
      .Field("playCount", &ParticleSystem::playCount)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("IsPlaying", &ParticleSystem::IsPlaying);
}

void ParticleSystem::Play() {
  ++playCount;
  playing_ = true;
  const Engine* e = gameObject().GetEngine();
  startedAt_ = e != nullptr ? e->time().timeExact() : 0.0;
}

void ParticleSystem::Stop() { playing_ = false; }

bool ParticleSystem::IsPlaying() const {
  if (!playing_) return false;
  const Engine* e = gameObject().GetEngine();
  return e == nullptr || e->time().timeExact() - startedAt_ < static_cast<double>(duration);
}

void ParticleSystem::OnDisable() { Stop(); }

}  // namespace tdk
