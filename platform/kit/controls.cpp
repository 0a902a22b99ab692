/*
 * Tracks which finger holds an on-screen pedal, and handles the control panel's scheme and camera
 * switching. A TouchButton claims a finger that begins on it and stays pressed until that same
 * finger ends or is cancelled, wherever it moves. The panel reads its scheme from the player store
 * at Start and writes it back through Choose.
 */
#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "platform/kit/kit.h"

namespace tdk::kit {

void TouchButton::Bind(Binder<TouchButton>& b) { b.Field("pressed", &TouchButton::pressed); }

void TouchButton::Update() {
  const Input& input = engine().input();
  // With no touches, pressed is left alone, so a value set from elsewhere survives.
  if (input.TouchCount() == 0) return;
  for (const Touch& touch : input.Touches()) {
    if (touch.fingerId == finger_) {
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        pressed = false;
        // Freeing the slot here lets a touch later in the same list claim the pedal within this
        // frame.
        finger_ = -1;
      }
    } else if (finger_ < 0 && touch.phase == TouchPhase::Began) {
      // A pedal works with any finger, so the other hand can steer meanwhile.
      for (GameObject* hit = engine().ui().Raycast(engine(), touch.position); hit != nullptr;
           hit = hit->Parent()) {
        // The hit may be a child such as a label, so the walk climbs the parents until it meets
        // this object or runs out.
        if (hit != &gameObject()) continue;
        pressed = true;
        finger_ = touch.fingerId;
        break;
      }
    }
  }
}

void ControlPanel::Bind(Binder<ControlPanel>& b) {
  b.Field("chaseCamera", &ControlPanel::chaseCamera)
      .Field("controlScheme", &ControlPanel::controlScheme)
      .Method("SwitchCamera", &ControlPanel::SwitchCamera)
      .Method("CheckTouchScreen", &ControlPanel::CheckTouchScreen)
      .Method("CheckGyro", &ControlPanel::CheckGyro)
      .Method("CheckSteeringWheel", &ControlPanel::CheckSteeringWheel)
      .Method("CheckJoystick", &ControlPanel::CheckJoystick);
}

void ControlPanel::Start() {
  // A narrow test world has no store: the authored scheme stands.
  if (const PlayerStore* store = engine().services().store) Apply(store->GetInt(kSchemeKey));
}

void ControlPanel::Apply(int code) {
  if (code >= 0 && code <= 3) controlScheme = code;
}

void ControlPanel::Choose(int code) {
  // Without a store the choice still applies, but only to this panel.
  if (PlayerStore* store = engine().services().store) store->SetInt(kSchemeKey, code);
  Apply(code);
}

void ControlPanel::SwitchCamera() {
  if (!chaseCamera) {
    if (GameObject* rig = engine().FindWithTag("VHKCam"))
      chaseCamera = rig->GetComponent<ChaseCamera>();
  }
  if (ChaseCamera* camera = chaseCamera.get()) camera->NextMode();
}

}  // namespace tdk::kit
