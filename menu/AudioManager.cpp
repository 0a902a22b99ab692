/*
 * Turns the stored slider volumes into mixer levels in decibels and keeps one instance across
 * scene loads. Awake looks for an instance in the persistent scene, then either joins that scene
 * or destroys its own object.
 */
#include "menu/AudioManager.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"

namespace tdk {

// The store and this class must spell the keys alike; a mismatch stops the build.
static_assert(AudioManager::MUSIC_KEY == keys::musicVolume.name);
static_assert(AudioManager::SFX_KEY == keys::sfxVolume.name);

void AudioManager::Bind(Binder<AudioManager>& b) {
  b.Field("mixer", &AudioManager::mixer).Method("LoadVolume", &AudioManager::LoadVolume);
}

float AudioManager::ToDecibels(float v) {
  // !(v > 0) also catches NaN from a corrupted store.
  if (!(v > 0.f)) return kFloorDb;
  // 1 gives 0 dB, 0.5 about -6 dB and 0.0001 the floor of -80 dB.
  const float db = 20.f * std::log10(v);
  return std::isfinite(db) ? std::max(db, kFloorDb) : kFloorDb;
}

AudioManager* AudioManager::instance(Engine& engine) {
  for (const auto& root : engine.PersistentScene().Roots()) {
    for (AudioManager* found : root->GetComponentsInChildren<AudioManager>(true)) {
      if (!found->gameObject().IsDestroyed()) return found;
    }
  }
  return nullptr;
}

void AudioManager::Awake() {
  AudioManager* shared = instance(engine());
  if (shared == nullptr) {
    engine().DontDestroyOnLoad(gameObject());
  } else if (shared != this) {
    engine().Destroy(gameObject());
  }
  // Runs for a surplus copy too, so each Awake reapplies the stored volumes.
  LoadVolume();
}

void AudioManager::LoadVolume() {
  const PlayerStore& store = engine().store();
  AudioMixer& levels = engine().mixer();
  levels.SetFloat(std::string(kMusicLevel), ToDecibels(store.Get(keys::musicVolume)));
  levels.SetFloat(std::string(kSfxLevel), ToDecibels(store.Get(keys::sfxVolume)));
}

}  // namespace tdk
