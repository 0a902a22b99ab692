#include "modes/ArenaController.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/kit/kit.h"
#include "race/firstCamAnim.h"
#include "state/keys.h"
#include "state/tags.h"

namespace tdk {

namespace {

// The intro mover belongs to the race cameras.
void EnableIntroMover(GameObject* rig, bool on) {
  if (rig == nullptr) return;
  if (auto* mover = rig->GetComponent<firstCamAnim>()) mover->SetEnabled(on);
}

}  // namespace

void ArenaController::Bind(Binder<ArenaController>& b) {
  b.Field("selectCar", &ArenaController::selectCar)
      .Field("VHK_Canvas", &ArenaController::VHK_Canvas)
      .Field("playerTransform", &ArenaController::playerTransform)
      .Field("pt", &ArenaController::pt)
      .Field("racerspanel", &ArenaController::racerspanel)
      .Field("CountdownPanel", &ArenaController::CountdownPanel)
      .Method("Pause", &ArenaController::Pause)
      .Method("Continue", &ArenaController::Continue)
      .Method("Menu", &ArenaController::Menu);
}

void ArenaController::Start() {
  selectCar = engine().store().Get(keys::selectCar);
  if (GameObject* marker = playerTransform.get()) {
    pt = marker->transform().Position();
  } else {
    engine().log().Warning("ArenaController: no start marker, the car starts at the spawner's");
  }
  StartCoroutine(StartRace());
}

Routine ArenaController::StartRace() {
  co_await next_frame();

  GameObject* rig = engine().FindWithTag(tags::VHKCam);
  if (rig == nullptr) engine().log().Warning("ArenaController: no object tagged VHKCam");
  EnableIntroMover(rig, true);
  SetActive(CountdownPanel, true);
  co_await wait_seconds(kCountdown);

  SetActive(CountdownPanel, false);
  // The rig may have gone during the countdown: look again rather than trust the old one.
  rig = engine().FindWithTag(tags::VHKCam);
  EnableIntroMover(rig, false);
  if (rig != nullptr) {
    if (auto* chase = rig->GetComponent<kit::ChaseCamera>()) chase->SetEnabled(true);
  }
  if (kit::SpawnPlayerCar(engine(), VHK_Canvas.get(), selectCar) == nullptr)
    engine().log().Warning("ArenaController: no car tagged PlayerCar after the spawn");
  engine().application().Vibrate(kStartVibrationMs);
}

void ArenaController::Pause() {
  // A pause pressed after the menu was asked for would freeze the menu.
  if (leaving_) return;
  engine().time().SetTimeScale(0.f);
}

void ArenaController::Continue() { engine().time().SetTimeScale(1.f); }

void ArenaController::Menu() {
  engine().time().SetTimeScale(1.f);
  leaving_ = engine().LoadScene("MENU");
  // The load waits for the end of the frame; the intro must not spawn into a scene being left.
  if (leaving_) StopAllCoroutines();
}

}  // namespace tdk
