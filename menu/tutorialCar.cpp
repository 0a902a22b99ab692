/*
 * Counts the tagged boxes the car drives into and ends the practice run once the count reaches
 * kBoxes.
 */
#include "menu/tutorialCar.h"

#include <limits>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/sdk/analytics.h"
#include "state/tags.h"

namespace tdk {

void tutorialCar::Bind(Binder<tutorialCar>& b) {
  b.Field("aud", &tutorialCar::aud)
      .Field("boxint", &tutorialCar::boxint)
      .Field("finPanel", &tutorialCar::finPanel)
      .Field("pcar", &tutorialCar::pcar);
}

void tutorialCar::OnTriggerEnter(GameObject& other) {
  if (!other.CompareTag(tags::ttBox)) return;
  // Taken off the track as it is collected, so that the same box is not counted again.
  other.SetActive(false);
  if (boxint < std::numeric_limits<int>::max()) ++boxint;
  if (AudioSource* sound = aud.get()) sound->Play();
  // Counting from zero, the seventh box returns here and the eighth goes on to the finish.
  if (boxint < kBoxes) return;
  if (GameObject* panel = finPanel.get()) panel->SetActive(true);
  if (GameObject* car = pcar.get()) car->SetActive(false);
  if (auto* analytics = engine().Service<Analytics>())
    analytics->DesignEvent("FinishTutorial", static_cast<float>(boxint));
}

}  // namespace tdk
