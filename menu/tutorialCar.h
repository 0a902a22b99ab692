#pragma once
// The player's car of the practice run: it collects the boxes, and the eighth ends the run.

#include <string_view>

#include "platform/engine/audio_source.h"
#include "platform/engine/reflection.h"

namespace tdk {

class tutorialCar : public Behaviour<tutorialCar> {
 public:
  static constexpr std::string_view kTypeName = "tutorialCar";
  static void Bind(Binder<tutorialCar>& b);

  Ref<AudioSource> aud;      ///< plays for each box
  int boxint = 0;            ///< boxes collected
  Ref<GameObject> finPanel;  ///< shown when the run is over
  Ref<GameObject> pcar;      ///< hidden when the run is over

  /// Boxes on the practice track; the last one ends the run.
  static constexpr int kBoxes = 8;

  void OnTriggerEnter(GameObject& other) override;
};

}  // namespace tdk
