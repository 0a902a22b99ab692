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

namespace {

// Effects run in game time: a pause holds them.
double GameNow(const Component& c) {
  const Engine* e = c.gameObject().GetEngine();
  return e != nullptr ? e->time().timeExact() : 0.0;
}

}  // namespace

void ParticleSystem::Play() {
  ++playCount;
  playback_.Start(GameNow(*this));
}

void ParticleSystem::Stop() { playback_.Stop(); }

bool ParticleSystem::IsPlaying() const { return playback_.Playing(GameNow(*this), duration); }

void ParticleSystem::OnDisable() { Stop(); }

}  // namespace tdk
