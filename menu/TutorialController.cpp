/*
 * Runs a scripted dialogue, stores the chosen control scheme, and starts and pauses a practice
 * run. Start puts up the line at dialogint; each NextDialog moves that position on and redraws
 * through GenerateDialog, until kLines is reached and the information panel takes over.
 * StartTutorial switches on the drivers and schedules touchInfo by its name. DriveOn is shared by
 * StartTutorial, touchInfo and touchInfoClose, and gives or takes control of the car at position 1
 * of ttstart.
 */
#include "menu/TutorialController.h"

#include <limits>

#include "platform/engine/animation.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "platform/kit/kit.h"
#include "platform/sdk/analytics.h"
#include "state/keys.h"

namespace tdk {

namespace {

// A position past the list's end is passed over, so a scene may have fewer figures than the
// dialogue uses.
void ShowAt(const std::vector<Ref<GameObject>>& list, std::size_t i, bool shown) {
  if (i < list.size()) SetActive(list[i], shown);
}

// The scene's clip player on a dialogue line.
void Animate(GameObject& line, bool on) {
  if (auto* animation = line.GetComponent<Animation>()) animation->SetEnabled(on);
}

// Switches one component and leaves the object itself active; an empty reference or an object
// without a T is passed over.
template <class T>
void Enable(const Ref<GameObject>& object, bool on) {
  if (GameObject* o = object.get()) {
    if (T* c = o->GetComponent<T>()) c->SetEnabled(on);
  }
}

}  // namespace

void TutorialController::Bind(Binder<TutorialController>& b) {
  b.Field("checkint", &TutorialController::checkint)
      .Field("dialogint", &TutorialController::dialogint)
      .Field("dialog", &TutorialController::dialog)
      .Field("name", &TutorialController::name)
      .Field("talkPanel", &TutorialController::talkPanel)
      .Field("character", &TutorialController::character)
      .Field("ttstart", &TutorialController::ttstart)
      .Field("infoPanel", &TutorialController::infoPanel)
      .Field("infoButton", &TutorialController::infoButton)
      .Field("infoPanelGame", &TutorialController::infoPanelGame)
      .Field("touchInfoCanvas", &TutorialController::touchInfoCanvas)
      .Field("aicars", &TutorialController::aicars)
      .Field("dwell", &TutorialController::dwell)
      .Field("rCanvas", &TutorialController::rCanvas)
      .Method("GenerateDialog", &TutorialController::GenerateDialog)
      .Method("NextDialog", &TutorialController::NextDialog)
      .Method("CheckTouchScreen", &TutorialController::CheckTouchScreen)
      .Method("CheckGyro", &TutorialController::CheckGyro)
      .Method("CheckSteeringWheel", &TutorialController::CheckSteeringWheel)
      .Method("CheckJoystick", &TutorialController::CheckJoystick)
      .Method("StartTutorial", &TutorialController::StartTutorial)
      .Method("touchInfo", &TutorialController::touchInfo)
      .Method("touchInfoClose", &TutorialController::touchInfoClose)
      .Method("infoPanelGameOpen", &TutorialController::infoPanelGameOpen)
      .Method("infoPanelGameClose", &TutorialController::infoPanelGameClose)
      .Method("GoToMenu", &TutorialController::GoToMenu);
}

void TutorialController::Start() {
  // The first line goes up before the name is read: line 1 carries it from the next step.
  GenerateDialog();
  name = engine().store().Get(keys::name);
}

void TutorialController::GenerateDialog() {
  // Every line is hidden and its animation stopped first, so the result does not depend on which
  // line was up before.
  for (const Ref<ui::Text>& line : dialog) {
    if (ui::Text* text = line.get()) {
      text->gameObject().SetActive(false);
      Animate(text->gameObject(), false);
    }
  }
  if (dialog.size() > 1) {
    if (ui::Text* line = dialog[1].get()) line->text = name;
  }
  // A position set from outside may lie past the lines; then none is shown.
  if (dialogint < 0 || static_cast<std::size_t>(dialogint) >= dialog.size()) return;
  ui::Text* shown = dialog[static_cast<std::size_t>(dialogint)].get();
  if (shown == nullptr) return;
  GameObject& line = shown->gameObject();
  line.SetActive(true);
  Animate(line, true);
  if (auto* voice = line.GetComponent<AudioSource>()) {
    voice->SetEnabled(true);
    voice->Play();
  }
}

void TutorialController::NextDialog() {
  const int d = dialogint;
  // Presses past the end repeat the last step; the count must not run over.
  if (dialogint < std::numeric_limits<int>::max()) ++dialogint;
  // From position 0, the first press goes to 1 and shows dwell, the second reaches 2 and hides it,
  // the fourth swaps figure 0 for figure 1, and the sixth ends the dialogue. As the later tests
  // use >=, a press from a position further on still applies the earlier changes.
  if (d == 0) SetActive(dwell, true);
  if (dialogint >= 2) SetActive(dwell, false);
  if (dialogint >= 4) {
    ShowAt(character, 0, false);
    ShowAt(character, 1, true);
  }
  // kLines decides the end, not the size of dialog: with only four lines in the list, positions 4
  // and 5 would show no text.
  if (dialogint >= kLines) {
    SetActive(talkPanel, false);
    SetActive(infoPanel, true);
    Enable<ui::Canvas>(rCanvas, true);
    for (std::size_t i = 0; i < 3; ++i) ShowAt(character, i, false);
    return;
  }
  GenerateDialog();
}

// The key and the codes 0 to 3 are shared with menu, whose CheckControl ticks the position of the
// same number, so a change of code has to be made in both.
void TutorialController::Choose(int scheme) {
  checkint = scheme;
  engine().store().Set(keys::checkint, checkint);
}

void TutorialController::CheckTouchScreen() { Choose(0); }
void TutorialController::CheckGyro() { Choose(1); }
void TutorialController::CheckSteeringWheel() { Choose(2); }
void TutorialController::CheckJoystick() { Choose(3); }

void TutorialController::DriveOn(bool on) {
  if (ttstart.size() < 2) return;
  Enable<kit::PlayerDriver>(ttstart[1], on);
  // A driver switched off leaves its last input on the car, which would drive on by itself.
  if (GameObject* car = ttstart[1].get(); car != nullptr && !on) {
    if (auto* vehicle = car->GetComponent<kit::Vehicle>()) vehicle->input = {};
  }
}

void TutorialController::StartTutorial() {
  for (const Ref<GameObject>& object : ttstart) SetActive(object, true);
  for (const Ref<GameObject>& car : aicars) Enable<kit::AiDriver>(car, true);
  DriveOn(true);
  SetActive(infoButton, true);
  Invoke("touchInfo", kTouchInfoDelay);
  // The value sent is this object's checkint; Start does not read the stored one.
  if (auto* analytics = engine().Service<Analytics>())
    analytics->DesignEvent("StartTutorial", static_cast<float>(checkint));
}

// Only the player's driver is stopped. The rivals' drivers and the time scale are left alone,
// unlike in infoPanelGameOpen.
void TutorialController::touchInfo() {
  DriveOn(false);
  SetActive(touchInfoCanvas, true);
}

void TutorialController::touchInfoClose() {
  DriveOn(true);
  SetActive(touchInfoCanvas, false);
}

void TutorialController::infoPanelGameOpen() {
  engine().time().SetTimeScale(0.f);
  SetActive(infoPanelGame, true);
}

// The scale goes to 1, not back to an earlier value, so a slower scale set before the panel opened
// is lost.
void TutorialController::infoPanelGameClose() {
  engine().time().SetTimeScale(1.f);
  SetActive(infoPanelGame, false);
}

void TutorialController::GoToMenu() {
  // Time scale outlives the scene: leaving from the open panel would freeze the menu.
  engine().time().SetTimeScale(1.f);
  engine().LoadScene("MENU");
}

}  // namespace tdk
