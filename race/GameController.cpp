/*
 * Runs a race from the grid to its result panel. Start applies the stored settings and launches
 * one of two coroutines; both place the rivals with their drivers off, run the countdown, then
 * release everyone together through ReleaseRacers. Victory, Lose and GameOver all pass through
 * EndRace, where the go flag lets only the first ending count and also stops a late recording from
 * starting. The recorder is driven by toggles, so the order of recording and playback calls
 * matters. Pause sets the global time scale to zero, and each way out of the pause sets it back to
 * one.
 */
#include "race/GameController.h"

#include <string>

#include "economy/AdsInterstitial.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/engine/post_process_volume.h"
#include "platform/kit/kit.h"
#include "platform/sdk/analytics.h"
#include "race/CamFollow.h"
#include "race/Leaderboard.h"
#include "race/NNCar.h"
#include "race/NameCanvas.h"
#include "race/StageSetup.h"
#include "race/firstCamAnim.h"
#include "state/keys.h"
#include "state/tags.h"

namespace tdk {

namespace {

// Does nothing when the object or the component is missing, so callers can pass lookup results
// unchecked.
template <class T>
void Enable(GameObject* object, bool on) {
  if (object == nullptr) return;
  if (T* c = object->GetComponent<T>()) c->SetEnabled(on);
}

}  // namespace

// Looks the effect up by name on each call rather than keeping a pointer, so a volume that has
// gone yields null instead of a dangling address.
EffectSetting* EffectLink::get() const { return volume ? volume->Setting(name) : nullptr; }

Value Codec<EffectLink>::ToValue(const EffectLink& link) {
  const EffectSetting* setting = link.get();
  return setting != nullptr ? Codec<EffectSetting>::ToValue(*setting) : Value();
}

// Null clears the link. Other values are written into the live effect the link already points to,
// so an unlinked one fails: there is nothing to write to.
bool Codec<EffectLink>::FromValue(const Value& v, EffectLink& out) {
  if (v.IsNull()) {
    out = {};
    return true;
  }
  EffectSetting* setting = out.get();
  return setting != nullptr && Codec<EffectSetting>::FromValue(v, *setting);
}

void GameController::Bind(Binder<GameController>& b) {
  b.Field("selectCar", &GameController::selectCar)
      .Field("timerText", &GameController::timerText)
      .Field("GameOver_", &GameController::GameOver_)
      .Field("Victory_", &GameController::Victory_)
      .Field("Lose_", &GameController::Lose_)
      .Field("VHK_Canvas", &GameController::VHK_Canvas)
      .Field("go", &GameController::go)
      .Field("animObj", &GameController::animObj)
      .Field("racerspanel", &GameController::racerspanel)
      .Field("CountdownPanel", &GameController::CountdownPanel)
      .Field("fuelPanel", &GameController::fuelPanel)
      .Field("normscene", &GameController::normscene)
      .Field("animscene", &GameController::animscene)
      .Field("_postProcessVolume", &GameController::_postProcessVolume)
      .Field("_ambientOcclusion", &GameController::_ambientOcclusion)
      .Field("_motionBlur", &GameController::_motionBlur)
      .Field("_vignette", &GameController::_vignette)
      .Field("ppeffectAmbient", &GameController::ppeffectAmbient)
      .Field("ppeffectBlur", &GameController::ppeffectBlur)
      .Field("finobj", &GameController::finobj)
      .Field("fuel", &GameController::fuel)
      .Field("winDollarText", &GameController::winDollarText)
      .Field("loseDollarText", &GameController::loseDollarText)
      .Field("postext", &GameController::postext)
      .Method("AmbientOccOnOff", &GameController::AmbientOccOnOff)
      .Method("VignetteOnOff", &GameController::VignetteOnOff)
      .Method("MotionBlurOnOff", &GameController::MotionBlurOnOff)
      .Method("Pause", &GameController::Pause)
      .Method("Continue", &GameController::Continue)
      .Method("Menu", &GameController::Menu)
      .Method("WinDollarTextUpgrade", &GameController::WinDollarTextUpgrade)
      .Method("LoseDollarTextUpgrade", &GameController::LoseDollarTextUpgrade)
      .Method("Victory", &GameController::Victory)
      .Method("Lose", &GameController::Lose)
      .Method("GameOver", &GameController::GameOver)
      .Method("WatchReplay", &GameController::WatchReplay)
      .Method("RestartGame", &GameController::RestartGame);
}

void GameController::Awake() {
  if (animscene) {
    SetActive(VHK_Canvas, false);
    SetActive(racerspanel, false);
  }
  if (normscene) {
    SetActive(VHK_Canvas, false);
    SetActive(racerspanel, true);
  }
}

// The coroutine is started before fuel and the effects are read, but its first step waits for the
// next frame, so the rivals are placed after this method has finished.
void GameController::Start() {
  engine().application().RequestGcSlice(kGcSliceNs);
  PlayerStore& store = engine().store();
  selectCar = store.Get(keys::selectCar);
  if (animscene) {
    StartCoroutine(IntroStart());
  } else if (normscene) {
    StartCoroutine(NormalStart());
  }
  ppeffectAmbient = store.Get(keys::ppeffectAmbient);
  ppeffectBlur = store.Get(keys::ppeffectBlur);
  // The links need the volume reference and the names its settings are looked up by. They must be
  // set before the stored switches are applied below, since an empty link resolves to null and the
  // switch would be skipped.
  _ambientOcclusion = {_postProcessVolume, "ambientOcclusion"};
  _motionBlur = {_postProcessVolume, "motionBlur"};
  _vignette = {_postProcessVolume, "vignette"};
  // 0 and 1 are the switch positions; anything else keeps the scene as authored.
  if (EffectSetting* ao = _ambientOcclusion.get();
      ao && (ppeffectAmbient == 0 || ppeffectAmbient == 1))
    ao->active = ppeffectAmbient == 1;
  if (EffectSetting* blur = _motionBlur.get(); blur && (ppeffectBlur == 0 || ppeffectBlur == 1))
    blur->active = ppeffectBlur == 1;
  fuel = store.Get(keys::fuel);
  const Scene* scene = engine().ActiveScene();
  // Only these two scenes change the handling preset; elsewhere it is left as it was.
  if (scene != nullptr &&
      (SameName(scene->Name(), "ALBERTA") || SameName(scene->Name(), "NEWYORK"))) {
    if (auto* handling = engine().Service<kit::Handling>())
      handling->preset = kit::HandlingPreset::SemiArcade;
  }
}

Routine GameController::NormalStart() {
  co_await next_frame();
  SpawnRivals();
  co_await wait_seconds(engine().random().Range(kRacersPanelMin, kRacersPanelMax));

  SetActive(racerspanel, false);
  SetIntroCamera(true, true);
  SetActive(CountdownPanel, true);
  co_await wait_seconds(kCountdown);

  SetActive(CountdownPanel, false);
  SetIntroCamera(false, true);
  ReleaseRacers();
  if (auto* recorder = Recorder()) recorder->ToggleRecording();
  engine().application().Vibrate(kStartVibrationMs);
}

// Five seconds of shots and 4.2 of countdown put the release 9.2 seconds after the rivals are
// placed. Recording follows another 10.2 seconds later, at about 19.4.
Routine GameController::IntroStart() {
  // Ignores an index past the end, so a scene with fewer than three shots still runs the whole
  // sequence.
  auto shot = [this](std::size_t i, bool shown) {
    if (i < animObj.size()) SetActive(animObj[i], shown);
  };
  co_await next_frame();
  SpawnRivals();
  shot(0, false);
  shot(1, false);
  shot(2, true);
  co_await wait_seconds(kIntroShots);

  shot(0, true);
  shot(1, true);
  shot(2, false);
  SetActive(VHK_Canvas, false);
  SetIntroCamera(true, false);
  SetActive(CountdownPanel, true);
  co_await wait_seconds(kCountdown);

  SetIntroCamera(false, false);
  SetActive(CountdownPanel, false);
  ReleaseRacers();
  engine().application().Vibrate(kStartVibrationMs);
  co_await wait_seconds(kIntroRecordDelay);

  // A race that already ended is playing back; a recording started now would replace it.
  if (go) co_return;
  if (auto* recorder = Recorder()) recorder->ToggleRecording();
}

// Copies each template in the roster under the object tagged AICars, which is where ReleaseRacers
// and the leaderboard later look for rivals. A missing set-up or container leaves the race without
// rivals but does not stop the start sequence.
void GameController::SpawnRivals() {
  GameObject* container = engine().FindWithTag(tags::AICars);
  const StageSetup* setup = gameObject().GetComponent<StageSetup>();
  if (setup == nullptr) {
    engine().log().Warning("GameController: no LevelController, the race has no rivals");
    return;
  }
  if (container == nullptr) {
    engine().log().Warning("GameController: no object tagged AICars, the race has no rivals");
    return;
  }
  // Copies: a copy's hooks may change the set-up's lists while the rivals are placed.
  const std::vector<Ref<GameObject>> roster = setup->Roster();
  const std::vector<Ref<GameObject>> spawns = setup->Grid();
  for (std::size_t i = 0; i < roster.size(); ++i) {
    GameObject* pool = roster[i].get();
    // A skipped template still uses up its index, so the later rivals keep their own grid places.
    if (pool == nullptr) continue;
    GameObject& copy = engine().Instantiate(*pool, container);
    if (const GameObject* spawn = i < spawns.size() ? spawns[i].get() : nullptr) {
      copy.transform().SetPosition(spawn->transform().Position());
      copy.transform().SetRotation(spawn->transform().Rotation());
    } else {
      engine().log().Warning("GameController: no spawn point " + std::to_string(i) +
                             ", the rival starts where its template stands");
    }
    // The copy waits on the grid like every later copy of its template; the race start
    // turns all their drivers on together.
    Enable<kit::AiDriver>(&copy, false);
    Enable<kit::AiDriver>(pool, false);
    // The pool templates stay hidden; their racing copies are on show from the grid on.
    copy.SetActive(true);
  }
}

// The chase camera is only ever switched on here, when the intro ends. Without withAnimation the
// rig's animation component is left in whatever state it has, as the intro-shot start requires.
void GameController::SetIntroCamera(bool on, bool withAnimation) {
  GameObject* rig = engine().FindWithTag(tags::VHKCam);
  if (rig == nullptr) return;
  Enable<firstCamAnim>(rig, on);
  if (withAnimation) Enable<kit::RigAnimation>(rig, on);
  if (!on) Enable<kit::ChaseCamera>(rig, true);
}

void GameController::ReleaseRacers() {
  if (GameObject* container = engine().FindWithTag(tags::AICars)) {
    // A copy of the list: a rival's hooks may add objects while it is released.
    std::vector<Ref<GameObject>> rivals;
    for (const auto& child : container->Children()) rivals.emplace_back(child.get());
    for (const Ref<GameObject>& ref : rivals) {
      GameObject* car = ref.get();
      // An earlier rival's hooks may have destroyed this one since the list was copied.
      if (car == nullptr) continue;
      car->SetTag(tags::Car);
      if (auto* label = car->GetComponentInChildren<NameCanvas>(true)) label->NameCanvasAI();
      Enable<NNCar>(car, true);
      Enable<kit::AiDriver>(car, true);
    }
  }

  kit::SpawnPlayerCar(engine(), VHK_Canvas.get(), selectCar);

  // Leaderboard::Start looks up the player's car and the rivals once, so the board is switched on
  // only after the player's car has been spawned.
  Enable<Leaderboard>(engine().FindWithTag(tags::leaderboard), true);

  if (GameObject* label = postext.get()) {
    if (auto* follow = label->GetComponent<CamFollow>()) follow->SelectCar();
  }
}

// Prefers the recorder on the controls canvas and searches the whole scene only when there is
// none. The result may be null, and callers check for it.
kit::ReplayRecorder* GameController::Recorder() const {
  if (GameObject* canvas = VHK_Canvas.get()) {
    if (auto* recorder = canvas->GetComponent<kit::ReplayRecorder>()) return recorder;
  }
  return engine().FindObjectOfType<kit::ReplayRecorder>(true);
}

void GameController::Event(std::string_view name) {
  if (auto* analytics = engine().Service<Analytics>()) analytics->DesignEvent(name, 1.f);
}

// Switches off the canvas component, not its object, so EndRace can still reach the recorder and
// the control panel on that object afterwards.
void GameController::DisableCanvas() {
  if (GameObject* canvas = VHK_Canvas.get()) Enable<ui::Canvas>(canvas, false);
}

// Like the two switches below, this changes the live effect only. Nothing is stored, so the next
// Start applies the saved value again.
void GameController::AmbientOccOnOff(bool value) {
  if (EffectSetting* s = _ambientOcclusion.get()) s->active = value;
}

void GameController::VignetteOnOff(bool value) {
  if (EffectSetting* s = _vignette.get()) s->active = value;
}

void GameController::MotionBlurOnOff(bool value) {
  if (EffectSetting* s = _motionBlur.get()) s->active = value;
}

void GameController::Pause() {
  Event("PauseGame");
  engine().time().SetTimeScale(0.f);
}

void GameController::Continue() { engine().time().SetTimeScale(1.f); }

void GameController::Menu() {
  // A race left from the pause panel has a time scale of zero, which would otherwise carry over
  // into the menu.
  engine().time().SetTimeScale(1.f);
  engine().LoadScene("MENU");
}

void GameController::WinDollarTextUpgrade(int wd) {
  if (ui::Text* t = winDollarText.get()) t->text = "$" + std::to_string(wd);
}

void GameController::LoseDollarTextUpgrade(int ld) {
  if (ui::Text* t = loseDollarText.get()) t->text = "$" + std::to_string(ld);
}

void GameController::Victory() { EndRace("Victory", Victory_.get()); }

void GameController::Lose() { EndRace("Lose", Lose_.get()); }

void GameController::GameOver() { EndRace("GameOver", GameOver_.get()); }

// The first ending wins: if GameOver arrives after Victory it returns before sending an event or
// showing a panel.
void GameController::EndRace(std::string_view event, GameObject* panel) {
  if (go) return;
  Event(event);
  DisableCanvas();
  if (ui::Text* t = timerText.get()) t->SetEnabled(false);
  if (panel != nullptr) panel->SetActive(true);
  // Set before the calls below, so an ending triggered from inside one of them is ignored, and
  // IntroStart, if still waiting, leaves the recorder alone.
  go = true;
  if (StageSetup* setup = gameObject().GetComponent<StageSetup>()) setup->CloseUI();
  // The buttons are about to disappear, so their state is forced: gas released and handbrake held,
  // whatever the player was pressing.
  if (GameObject* gas = engine().FindWithTag(tags::gasClick)) {
    if (auto* pedal = gas->GetComponent<kit::TouchButton>()) pedal->pressed = false;
  }
  if (GameObject* handbrake = engine().FindWithTag(tags::handbrake)) {
    if (auto* lever = handbrake->GetComponent<kit::TouchButton>()) lever->pressed = true;
  }
  if (auto* recorder = Recorder()) recorder->TogglePlayback();
  SetActive(finobj, false);
  if (GameObject* canvas = VHK_Canvas.get()) {
    if (auto* panelControls = canvas->GetComponent<kit::ControlPanel>()) {
      panelControls->SwitchCamera();
      panelControls->SwitchCamera();
    }
  }
  // Repeated after the recorder and control panel calls, so the controls end up hidden whatever
  // those calls did to the canvas.
  DisableCanvas();
  // Level 2 ends without an advert; level 3 is the first to show one.
  if (engine().store().Get(keys::currentLevel) >= kInterstitialLevel)
    if (auto* advert = gameObject().GetComponent<AdsInterstitial>()) advert->ShowAd();
}

// Relies on EndRace having already turned playback on: the first toggle ends that run and the
// second begins a new one.
void GameController::WatchReplay() {
  Event("WatchReplay");
  if (auto* recorder = Recorder()) {
    recorder->TogglePlayback();
    recorder->TogglePlayback();
  }
  SetActive(finobj, false);
  DisableCanvas();
}

void GameController::RestartGame() {
  // The load waits for the end of the frame; a second press before it must not pay again.
  if (reloading_) return;
  // Comes before the fuel check, so time also runs again when the restart is refused and the fuel
  // panel opens.
  engine().time().SetTimeScale(1.f);
  Event("RestratGame");
  if (fuel <= 0) {
    SetActive(fuelPanel, true);
    return;
  }
  fuel -= 1;
  // Stored before the load because the reloaded scene's Start reads fuel back from the store. With
  // one unit left, 0 is saved, and a restart from the new race opens the fuel panel.
  engine().store().Set(keys::fuel, fuel);
  const Scene* scene = engine().ActiveScene();
  if (scene != nullptr) reloading_ = engine().LoadScene(scene->Name());
}

}  // namespace tdk
