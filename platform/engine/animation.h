#pragma once
// A clip player on an object: the front end poses the object from the clip while it plays.
// Switching the component on starts the clip from its beginning.

#include <string>
#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class Animation : public Behaviour<Animation> {
 public:
  static constexpr std::string_view kTypeName = "Animation";
  static void Bind(Binder<Animation>& b);

  std::string clip;    ///< clip id
  float length = 1.f;  ///< seconds the clip lasts
  bool loop = false;   ///< starts again at the end
  float time = 0.f;    ///< seconds into the clip

  void OnEnable() override { time = 0.f; }
  /// Advances the clip in game time.
  void Update() override;
  /// True while the clip runs: switched on, and looping or not yet at its end.
  bool IsPlaying() const { return IsActiveAndEnabled() && (loop || time < length); }
};

}  // namespace tdk
