/*
 * Exposes the volume's members to reflection and finds an effect setting by the same name it is
 * bound under.
 */
#include "platform/engine/post_process_volume.h"

namespace tdk {

void EffectSetting::Bind(RecordBinder<EffectSetting>& b) {
  b.Field("active", &EffectSetting::active).Field("intensity", &EffectSetting::intensity);
}

void PostProcessVolume::Bind(Binder<PostProcessVolume>& b) {
  b.Field("isGlobal", &PostProcessVolume::isGlobal)
      .Field("weight", &PostProcessVolume::weight)
      .Field("ambientOcclusion", &PostProcessVolume::ambientOcclusion)
      .Field("motionBlur", &PostProcessVolume::motionBlur)
      .Field("vignette", &PostProcessVolume::vignette);
}

// The names repeat those bound above, so a new effect needs an entry in both; the pointer lives
// only as long as this volume.
EffectSetting* PostProcessVolume::Setting(std::string_view name) {
  if (name == "ambientOcclusion") return &ambientOcclusion;
  if (name == "motionBlur") return &motionBlur;
  if (name == "vignette") return &vignette;
  return nullptr;
}

}  // namespace tdk
