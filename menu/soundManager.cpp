/*
 * Carries the volumes from the store to the sliders, from the sliders to the mixer, and back to
 * the store when the component is disabled. The order matters: Awake attaches the handlers before
 * Start moves the sliders, so the stored volumes reach the mixer by the same path as a drag. The
 * clip methods share one audio source.
 */
#include "menu/soundManager.h"

#include <algorithm>

#include "menu/AudioManager.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"

namespace tdk {

// Both classes name the same mixer levels; a rename on one side only stops the build.
static_assert(soundManager::MIXER_MUSIC == AudioManager::kMusicLevel);
static_assert(soundManager::MIXER_SFX == AudioManager::kSfxLevel);

void soundManager::Bind(Binder<soundManager>& b) {
  b.Field("aud", &soundManager::aud)
      .Field("click", &soundManager::click)
      .Field("engine", &soundManager::engine)
      .Field("race", &soundManager::race)
      .Field("mixer", &soundManager::mixer)
      .Field("musicSlider", &soundManager::musicSlider)
      .Field("sfxSlider", &soundManager::sfxSlider)
      .Field("hg", &soundManager::hg)
      .Method("SetMusicVolume", &soundManager::SetMusicVolume)
      .Method("SetSFXVolume", &soundManager::SetSFXVolume)
      .Method("SoundPlayEngine", &soundManager::SoundPlayEngine)
      .Method("SoundPlayClick", &soundManager::SoundPlayClick)
      .Method("SoundPlayRace", &soundManager::SoundPlayRace);
}

void soundManager::Awake() {
  if (ui::Slider* slider = musicSlider.get())
    slider->onValueChanged.push_back({this, "SetMusicVolume", Value()});
  if (ui::Slider* slider = sfxSlider.get())
    slider->onValueChanged.push_back({this, "SetSFXVolume", Value()});
}

void soundManager::Start() {
  // From here on OnDisable may store; before this the sliders still hold their authored positions,
  // which would overwrite the player's volumes.
  started_ = true;
  aud = gameObject().GetComponent<AudioSource>();
  // Qualified because the clip field `engine` hides the accessor of that name.
  const PlayerStore& store = Component::engine().store();
  // Only a value that moves the slider reaches the mixer, through its binding.
  if (ui::Slider* slider = musicSlider.get()) slider->SetValue(store.Get(keys::musicVolume));
  if (ui::Slider* slider = sfxSlider.get()) slider->SetValue(store.Get(keys::sfxVolume));
  // With five entries the pick is among the first three, with two among both; an empty list
  // returns without a draw.
  const int shown = static_cast<int>(std::min<std::size_t>(hg.size(), 3));
  if (shown == 0) return;
  if (GameObject* o =
          hg[static_cast<std::size_t>(Component::engine().random().Range(0, shown))].get())
    o->SetActive(true);
}

void soundManager::OnDisable() {
  PlayerStore* store = Component::engine().services().store;
  if (store == nullptr || !started_) return;
  // The slider position is stored, not the decibels sent to the mixer.
  if (const ui::Slider* slider = musicSlider.get()) store->Set(keys::musicVolume, slider->value);
  if (const ui::Slider* slider = sfxSlider.get()) store->Set(keys::sfxVolume, slider->value);
}

void soundManager::SetMusicVolume(float value) {
  Component::engine().mixer().SetFloat(std::string(MIXER_MUSIC), AudioManager::ToDecibels(value));
}

void soundManager::SetSFXVolume(float value) {
  Component::engine().mixer().SetFloat(std::string(MIXER_SFX), AudioManager::ToDecibels(value));
}

void soundManager::Play(const std::string& clip) {
  AudioSource* source = aud.get();
  if (source == nullptr) return;
  source->clip = clip;
  source->Play();
}

}  // namespace tdk
