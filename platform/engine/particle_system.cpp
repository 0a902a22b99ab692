/*
 * Counts each play request and leaves the timing to the playback clock, which is asked with the
 * duration as it stands at the time of the call; disabling the effect stops it.
 */
#include "platform/engine/particle_system.h"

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
  playback_.Start(gameObject());
}

void ParticleSystem::Stop() { playback_.Stop(); }

bool ParticleSystem::IsPlaying() const { return playback_.Playing(gameObject(), duration); }

void ParticleSystem::OnDisable() { Stop(); }

}  // namespace tdk
