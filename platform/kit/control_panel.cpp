/*
 * Turns key, gamepad and button presses in a race into calls on the camera rig, the player's car
 * and the pause buttons, and keeps the control scheme that other components read from
 * controlScheme. Start loads the stored scheme, while the Check methods go through Choose, which
 * saves a code before applying it. Objects are found by the registered GameNames, and a lookup
 * that finds nothing makes the action do nothing.
 */
#include "platform/kit/control_panel.h"

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "platform/kit/game_names.h"
#include "platform/kit/player_driver.h"

namespace tdk::kit {

void ControlPanel::Bind(Binder<ControlPanel>& b) {
  b.Field("chaseCamera", &ControlPanel::chaseCamera)
      .Field("controlScheme", &ControlPanel::controlScheme)
      .Field("pauseButton", &ControlPanel::pauseButton)
      .Field("resumeButton", &ControlPanel::resumeButton)
      .Method("SwitchCamera", &ControlPanel::SwitchCamera)
      .Method("PutCarBack", &ControlPanel::PutCarBack)
      .Method("CheckTouchScreen", &ControlPanel::CheckTouchScreen)
      .Method("CheckGyro", &ControlPanel::CheckGyro)
      .Method("CheckSteeringWheel", &ControlPanel::CheckSteeringWheel)
      .Method("CheckJoystick", &ControlPanel::CheckJoystick);
}

void ControlPanel::Start() {
  // A narrow test world has no store, or no key for it: the authored scheme stands.
  const std::string& key = NamesOf(engine()).schemeKey;
  // An empty key counts as no setting, so nothing is read and controlScheme keeps its value.
  if (const PlayerStore* store = engine().services().store; store != nullptr && !key.empty())
    Apply(store->GetInt(key));
}

void ControlPanel::Update() {
  const Input& input = engine().input();
  if (input.GetKeyDown("C") || input.GetGamepadButtonDown(GamepadButton::Y)) SwitchCamera();
  if (input.GetKeyDown("R") || input.GetGamepadButtonDown(GamepadButton::Back)) PutCarBack();
  if (!input.GetKeyDown(kBackKey) && !input.GetGamepadButtonDown(GamepadButton::Start)) return;
  // Looks the button up by path only while the reference is unset and stores it in the field, so
  // later presses skip the search. The result is null if the object or its Button is missing.
  auto find = [&](Ref<ui::Button>& button, std::string_view path) {
    if (!button) {
      if (GameObject* o = engine().FindByPath(path)) button = o->GetComponent<ui::Button>();
    }
    return button.get();
  };
  // One press, one step: out of the pause menu when it is open, into it otherwise.
  const GameNames& names = NamesOf(engine());
  ui::Button* resume = find(resumeButton, names.resumeButton);
  // Press reports whether the button took the press. Without this return, the same key press would
  // go on to the pause button and could reopen the menu just closed.
  if (resume != nullptr && resume->Press()) return;
  if (ui::Button* pause = find(pauseButton, names.pauseButton)) pause->Press();
}

void ControlPanel::Apply(int code) {
  // A stored 7 or -1 is dropped here, so the last valid scheme stays.
  if (code >= 0 && code <= 3) controlScheme = code;
}

void ControlPanel::Choose(int code) {
  const std::string& key = NamesOf(engine()).schemeKey;
  if (PlayerStore* store = engine().services().store; store != nullptr && !key.empty())
    store->SetInt(key, code);
  Apply(code);
}

void ControlPanel::SwitchCamera() {
  if (!chaseCamera) {
    if (GameObject* rig = engine().FindWithTag(NamesOf(engine()).cameraRigTag))
      chaseCamera = rig->GetComponent<ChaseCamera>();
  }
  if (ChaseCamera* camera = chaseCamera.get()) camera->NextMode();
}

void ControlPanel::PutCarBack() {
  // The car is looked up on each call rather than cached. PlayerDriver::PutBack only records the
  // request, and its next fixed step acts on it.
  if (GameObject* car = engine().FindWithTag(NamesOf(engine()).playerCarTag)) {
    if (auto* driver = car->GetComponent<PlayerDriver>()) driver->PutBack();
  }
}

}  // namespace tdk::kit
