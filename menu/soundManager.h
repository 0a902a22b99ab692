#pragma once
// The sound panel: two sliders drive the music and effects levels of the mixer, and their
// positions are stored when the panel closes; it also plays the menu's short clips.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class soundManager : public Behaviour<soundManager> {
 public:
  static constexpr std::string_view kTypeName = "soundManager";
  static void Bind(Binder<soundManager>& b);

  Ref<AudioSource> aud;             ///< the panel's own clip player, taken at start
  std::string click;                ///< clips
  std::string engine;               ///< ...
  std::string race;                 ///< ...
  std::string mixer = "Master";     ///< the mixer asset; the engine runs one mixer
  Ref<ui::Slider> musicSlider;      ///< music volume, 0 to 1
  Ref<ui::Slider> sfxSlider;        ///< effects volume, 0 to 1
  std::vector<Ref<GameObject>> hg;  ///< one of the first three is shown at start

  static constexpr std::string_view MIXER_MUSIC = "MusicVolume";
  static constexpr std::string_view MIXER_SFX = "SFXVolume";

  /// Attaches the volume operations to the sliders.
  void Awake() override;
  /// Puts the stored volumes on the sliders and shows one of `hg`.
  void Start() override;
  /// Stores both slider positions.
  void OnDisable() override;
  void SetMusicVolume(float value);
  void SetSFXVolume(float value);
  void SoundPlayEngine() { Play(engine); }
  void SoundPlayClick() { Play(click); }
  void SoundPlayRace() { Play(race); }

 private:
  void Play(const std::string& clip);
  bool started_ = false;  // the sliders hold the stored volumes, not the authored ones
};

}  // namespace tdk
