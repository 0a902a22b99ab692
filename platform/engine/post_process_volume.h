#pragma once

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace tdk {

/// One effect of a post-processing volume, switched by the game's effect settings.
struct EffectSetting {
  bool active = true;     ///< the effect is applied
  float intensity = 1.f;  ///< strength, 0 to 1
  static void Bind(RecordBinder<EffectSetting>& b);
};

/// The screen effects of a scene (the front end draws them as screen passes).
class PostProcessVolume : public Behaviour<PostProcessVolume> {
 public:
  static constexpr std::string_view kTypeName = "PostProcessVolume";
  static void Bind(Binder<PostProcessVolume>& b);

  bool isGlobal = true;            ///< applies everywhere, not only inside the volume
  float weight = 1.f;              ///< blend of the whole profile, 0 to 1
  EffectSetting ambientOcclusion;  ///< contact shadows
  EffectSetting motionBlur;        ///< blur along motion
  EffectSetting vignette;          ///< darkened screen edges

  /// The setting by its field name ("ambientOcclusion", "motionBlur", "vignette"), nullptr
  /// for any other name.
  EffectSetting* Setting(std::string_view name);
};

}  // namespace tdk
