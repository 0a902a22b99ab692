#pragma once
// The volume component: the first one created lives for the whole run and puts the stored
// volumes into the mixer; later copies (each menu load brings one) destroy themselves.

#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace tdk {

class AudioManager : public Behaviour<AudioManager> {
 public:
  static constexpr std::string_view kTypeName = "AudioManager";
  static void Bind(Binder<AudioManager>& b);

  std::string mixer = "Master";  ///< the mixer asset; the engine runs one mixer

  static constexpr std::string_view MUSIC_KEY = "musicVolume";
  static constexpr std::string_view SFX_KEY = "sfxVolume";
  /// Mixer levels the two volumes drive.
  static constexpr std::string_view kMusicLevel = "MusicVolume";
  static constexpr std::string_view kSfxLevel = "SFXVolume";
  /// Level of a silent slider, dB: log10(0) has no finite value, and the mixer takes none.
  static constexpr float kFloorDb = -80.f;

  /// The game's shared one (kept across scene loads), nullptr before the first is created or
  /// once it is gone. Looked up per engine, so two games in one process never share it.
  static AudioManager* instance(Engine& engine);
  /// Slider position to mixer level: 20 × log10(v) dB, never below kFloorDb.
  static float ToDecibels(float v);

  void Awake() override;
  /// Applies the stored volumes to the mixer.
  void LoadVolume();
};

}  // namespace tdk
