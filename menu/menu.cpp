/*
 * Drives the main menu: Start copies stored values into fields and sets up the screen from them,
 * and the button methods change fields, the store or the panels. The way to a race is
 * ContinueStage, which checks the level and opens a map's stage list, then ButtonName, which
 * stores the stage, then StartStage, which takes one fuel and loads the scene. currentmap is
 * counted in two ways, as a menu index before ContinueStage succeeds and as a map index after it;
 * the two add up to 5, and BackStage turns it back.
 */
#include "menu/menu.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/settings.h"
#include "platform/kit/kit.h"
#include "platform/sdk/analytics.h"
#include "state/keys.h"
#include "state/map_table.h"

namespace tdk {

namespace {

// The stage panels by menu map index (5 − map index).
struct MenuMap {
  int level;  // 0: open whatever the level
  int menu::*counter;
  std::vector<Ref<GameObject>> menu::*buttons;
  int effect;  // position in Level_Efc
  Color color;
};

// The rows are in menu order, so moving one changes which map an index means, and the values in a
// row must all belong to the same map. Row 0 is Salvador, map index 5, open from level 30; row 5
// is Istanbul, map index 0.
constexpr std::array<MenuMap, kMapCount> kMenuMaps{{
    {30, &menu::_salvador, &menu::salvadorButtons, 3, {75, 0, 0, 255}},
    {20, &menu::_sahara, &menu::saharaButtons, 5, {0, 0, 0, 255}},
    {10, &menu::_nuuk, &menu::nuukButtons, 4, {0, 96, 160, 255}},
    {3, &menu::_alberta, &menu::albertaButtons, 0, {0, 160, 60, 255}},
    {2, &menu::_newyork, &menu::newyorkButtons, 1, {110, 0, 255, 255}},
    {0, &menu::_istanbul, &menu::istanbulButtons, 2, {30, 100, 210, 255}},
}};

constexpr Color kActive{0, 140, 255, 255};
// The button not chosen has two colours: Start paints it with the first, LandScapeChange with the
// second.
constexpr Color kIdleAtStart{0, 0, 0, 255};
constexpr Color kIdleAfterChange{0, 0, 40, 255};

// Stage list geometry: rows of 120 below the first at 1048.5.
constexpr float kListTop = 1048.5f;
constexpr float kRowPitch = 120.f;

// A list position that may come from the store or the scene: nullptr when outside.
template <class List>
auto At(List& list, std::int64_t i) -> decltype(&list[0]) {
  // The test is made in 64 bits before the cast to size_t; cast first, a negative index would turn
  // into a huge position.
  if (i < 0 || i >= static_cast<std::int64_t>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(i)];
}

// Gives nullptr both for a position outside the list and for an empty reference, so callers need
// only one test.
GameObject* ObjectAt(const std::vector<Ref<GameObject>>& list, std::int64_t i) {
  const Ref<GameObject>* r = At(list, i);
  return r != nullptr ? r->get() : nullptr;
}

void Tint(const Ref<ui::Button>& button, Color color) {
  if (ui::Button* b = button.get()) {
    if (auto* image = b->gameObject().GetComponent<ui::Image>()) image->color = color;
  }
}

// Half the stage number in thousands is what the stage pays.
std::string StageReward(int stage) {
  // Multiplying before halving keeps the half: stage 3 gives 3000 / 2 = 1500, where halving first
  // would give 1000. The cast comes first so that the product is worked out in 64 bits.
  return ThousandsText(static_cast<std::int64_t>(stage) * 1000 / 2);
}

}  // namespace

void menu::Bind(Binder<menu>& b) {
  b.Field("check", &menu::check)
      .Field("checkint", &menu::checkint)
      .Field("plateinput", &menu::plateinput)
      .Field("plk", &menu::plk)
      .Field("fuel", &menu::fuel)
      .Field("fuelPanel", &menu::fuelPanel)
      .Field("ppeffectAmbient", &menu::ppeffectAmbient)
      .Field("ppeffectBlur", &menu::ppeffectBlur)
      .Field("selectCar", &menu::selectCar)
      .Field("VHK_Canvas", &menu::VHK_Canvas)
      .Field("charint", &menu::charint)
      .Field("character", &menu::character)
      .Field("_alberta", &menu::_alberta)
      .Field("_newyork", &menu::_newyork)
      .Field("_istanbul", &menu::_istanbul)
      .Field("_salvador", &menu::_salvador)
      .Field("_nuuk", &menu::_nuuk)
      .Field("_sahara", &menu::_sahara)
      .Field("Level_Efc", &menu::Level_Efc)
      .Field("albertaButtons", &menu::albertaButtons)
      .Field("newyorkButtons", &menu::newyorkButtons)
      .Field("istanbulButtons", &menu::istanbulButtons)
      .Field("salvadorButtons", &menu::salvadorButtons)
      .Field("nuukButtons", &menu::nuukButtons)
      .Field("saharaButtons", &menu::saharaButtons)
      .Field("Stages", &menu::Stages)
      .Field("currentmap", &menu::currentmap)
      .Field("contentAlberta", &menu::contentAlberta)
      .Field("contentNewyork", &menu::contentNewyork)
      .Field("contentIstanbul", &menu::contentIstanbul)
      .Field("contentSalvador", &menu::contentSalvador)
      .Field("contentNuuk", &menu::contentNuuk)
      .Field("contentSahara", &menu::contentSahara)
      .Field("namebox", &menu::namebox)
      .Field("name", &menu::name)
      .Field("currentLevel", &menu::currentLevel)
      .Field("level_not_enough", &menu::level_not_enough)
      .Field("ssname", &menu::ssname)
      .Field("QuitPanel", &menu::QuitPanel)
      .Field("landscapemode", &menu::landscapemode)
      .Field("mapPanel", &menu::mapPanel)
      .Field("rewyoutube", &menu::rewyoutube)
      .Field("rewinsta", &menu::rewinsta)
      .Field("rewButtons", &menu::rewButtons)
      .Field("rateint", &menu::rateint)
      .Field("ratePanel", &menu::ratePanel)
      .Field("hbtn", &menu::hbtn)
      .Field("wbtn", &menu::wbtn)
      .Field("vspanel", &menu::vspanel)
      .Field("S1dollar", &menu::S1dollar)
      .Method("nextButton", &menu::nextButton)
      .Method("previousButton", &menu::previousButton)
      .Method("Girdi", &menu::Girdi)
      .Method("ContinueStage", &menu::ContinueStage)
      .Method("BackStage", &menu::BackStage)
      .Method("ButtonName", &menu::ButtonName)
      .Method("MapRewardInfo", &menu::MapRewardInfo)
      .Method("FuelControl", &menu::FuelControl)
      .Method("FuelControlVS", &menu::FuelControlVS)
      .Method("FuelUse", &menu::FuelUse)
      .Method("OpenMapScene", &menu::OpenMapScene)
      .Method("StartStage", &menu::StartStage)
      .Method("GarajaGit", &menu::GarajaGit)
      .Method("NameUpgrade", &menu::NameUpgrade)
      .Method("EnterPlate", &menu::EnterPlate)
      .Method("RewInstagram", &menu::RewInstagram)
      .Method("RewYoutube", &menu::RewYoutube)
      .Method("RateApp", &menu::RateApp)
      .Method("QuitGame", &menu::QuitGame)
      .Method("Vibrate", &menu::Vibrate)
      .Method("CheckControl", &menu::CheckControl)
      .Method("CheckTouchScreen", &menu::CheckTouchScreen)
      .Method("CheckGyro", &menu::CheckGyro)
      .Method("CheckSteeringWheel", &menu::CheckSteeringWheel)
      .Method("CheckJoystick", &menu::CheckJoystick)
      .Method("ppAmbientoff", &menu::ppAmbientoff)
      .Method("ppAmbienton", &menu::ppAmbienton)
      .Method("ppBlurOff", &menu::ppBlurOff)
      .Method("ppBlurOn", &menu::ppBlurOn)
      .Method("LandScapeChange", &menu::LandScapeChange);
}

void menu::Awake() {
  Screen& screen = engine().screen();
  screen.vSyncCount = 0;
  screen.targetFrameRate = 30;
  screen.orientation = ScreenOrientation::Portrait;
}

void menu::Start() {
  const PlayerStore& store = engine().store();
  // Menu index 5 is the row with level 0, so the menu opens on a map that asks for no level.
  currentmap = 5;
  _alberta = store.Get(keys::_alberta);
  _newyork = store.Get(keys::_newyork);
  _istanbul = store.Get(keys::_istanbul);
  _salvador = store.Get(keys::_salvador);
  _nuuk = store.Get(keys::_nuuk);
  _sahara = store.Get(keys::_sahara);

  checkint = store.Get(keys::checkint);
  plk = store.Get(keys::plk);
  if (plateinput) plateinput->text = plk;
  fuel = store.Get(keys::fuel);
  ppeffectBlur = store.Get(keys::ppeffectBlur);
  ppeffectAmbient = store.Get(keys::ppeffectAmbient);

  // A corrupted store may hold any driver index; only a listed model is shown.
  charint = store.Get(keys::charint);
  if (GameObject* model = ObjectAt(character, charint)) model->SetActive(true);

  selectCar = store.Get(keys::selectCar);
  if (GameObject* canvas = VHK_Canvas.get()) {
    if (auto* spawner = canvas->GetComponent<kit::CarSpawner>()) {
      // The car has to be set before Spawn, which is given no argument to tell it which one.
      spawner->selectedVehicle = selectCar;
      spawner->Spawn();
    }
  }

  // Scrolls each list to its map's progress: a counter of 3 puts the content at 1048.5 - 3 * 120 =
  // 688.5. The pairs copy the counters, so these must have been read from the store by now.
  for (const auto& [content, counter] :
       {std::pair{&contentAlberta, _alberta}, std::pair{&contentNewyork, _newyork},
        std::pair{&contentIstanbul, _istanbul}, std::pair{&contentSalvador, _salvador},
        std::pair{&contentNuuk, _nuuk}, std::pair{&contentSahara, _sahara}}) {
    if (ui::ScrollRect* list = content->get(); list != nullptr && list->content)
      list->content->anchoredPosition = {0.f, kListTop - kRowPitch * static_cast<float>(counter)};
  }

  // Ticks the scheme held in checkint, so it has to come after that field is read.
  CheckControl();

  name = store.Get(keys::name);
  if (namebox) namebox->text = name;
  currentLevel = store.Get(keys::currentLevel);
  if (ssname) ssname->text = name;

  rewyoutube = store.Get(keys::rewyoutube);
  rewinsta = store.Get(keys::rewinsta);
  // Position 0 is the Instagram button and 1 the YouTube one, the same positions that RewInstagram
  // and RewYoutube pass to FollowReward. A button can be pressed only while its flag is 0.
  if (auto* r = At(rewButtons, 0); r != nullptr && *r) (*r)->interactable = rewinsta == 0;
  if (auto* r = At(rewButtons, 1); r != nullptr && *r) (*r)->interactable = rewyoutube == 0;

  rateint = store.Get(keys::rateint);
  landscapemode = store.Get(keys::landscapemode);
  Tint(hbtn, landscapemode != 0 ? kIdleAtStart : kActive);
  Tint(wbtn, landscapemode != 0 ? kActive : kIdleAtStart);
}

void menu::Update() {
  if (engine().input().GetKey(kBackKey)) SetActive(QuitPanel, true);
}

void menu::nextButton() {
  // Stepping stops at 5 here and at 0 in previousButton; it does not wrap round.
  if (currentmap <= 4) ++currentmap;
}

void menu::previousButton() {
  if (currentmap > 0) --currentmap;
}

// The index is taken without a test; ContinueStage treats one outside the table like a map whose
// level is not reached.
void menu::Girdi(int giramk) { currentmap = giramk; }

// Expects a menu index in currentmap and, on success, leaves a map index there. BackStage must run
// before the next call, or the map index would be read as a menu index.
void menu::ContinueStage() {
  for (const Ref<GameObject>& panel : Stages) SetActive(panel, false);
  SetActive(mapPanel, false);
  const int m = currentmap;
  const MenuMap* entry = At(kMenuMaps, m);
  // The null test has to come first, as an index outside the table has no level to compare. On
  // refusal currentmap stays a menu index, so the player can go on choosing a map.
  if (entry == nullptr || currentLevel < entry->level) {
    SendEvent("LevelNotEnough", static_cast<float>(m));
    SetActive(level_not_enough, true);
    SetActive(mapPanel, true);
    return;
  }
  const int c = this->*(entry->counter);
  const std::vector<Ref<GameObject>>& buttons = this->*(entry->buttons);
  GameObject* effect = ObjectAt(Level_Efc, entry->effect);
  // A counter of c opens c + 1 stages, as far as the list goes: 0 opens the first button, 4 the
  // first five. Buttons beyond that are not touched and stay as they were.
  for (int i = 0; i <= c && i < static_cast<int>(buttons.size()); ++i) {
    GameObject* button = ObjectAt(buttons, i);
    if (button == nullptr) continue;
    button->SetActive(true);
    if (auto* control = button->GetComponent<ui::Button>()) control->interactable = true;
    if (auto* image = button->GetComponent<ui::Image>()) image->color = entry->color;
    // The effect is moved to each open button in turn, so it comes to rest on the last one, the
    // newest open stage.
    if (effect != nullptr) {
      effect->transform().SetPosition(button->transform().Position());
      auto* from = button->GetComponent<ui::RectTransform>();
      auto* to = effect->GetComponent<ui::RectTransform>();
      // Adds the gap between the two centres, measured after the move above, so that the effect is
      // centred on the button even if their pivots differ.
      if (from != nullptr && to != nullptr)
        to->anchoredPosition = to->anchoredPosition + (from->CanvasCenter() - to->CanvasCenter());
    }
  }
  // From menu index to map index: 1 becomes 4, 5 becomes 0. The store, Stages and kMaps all use
  // the map index, so this has to come before them; the table row was already found with the old
  // one.
  currentmap = std::abs(m - 5);
  engine().store().Set(keys::currentmap, currentmap);
  if (GameObject* panel = ObjectAt(Stages, currentmap)) panel->SetActive(true);
  SetActive(mapPanel, false);
  SendEvent(kMaps[static_cast<std::size_t>(currentmap)].menu_event, static_cast<float>(currentmap));
}

// The same sum turns a map index back into a menu index, 4 into 1. The stored currentmap keeps the
// map index.
void menu::BackStage() { currentmap = std::abs(currentmap - 5); }

void menu::ButtonName() {
  const GameObject* pressed = engine().ui().CurrentSelected();
  // The stage is read from the name of the pressed object: a button named 7 gives stage 7. With
  // nothing selected, or a name that is not a number, it is 0, which StartStage takes as no stage
  // chosen.
  const int s = pressed != nullptr ? ParseWholeNumber(pressed->Name()).value_or(0) : 0;
  engine().store().Set(keys::stage, s);
  SendEvent("StageMapClick", static_cast<float>(s));
  const std::string reward = StageReward(s);
  for (const Ref<ui::Text>& text : S1dollar) {
    if (text) text->text = reward;
  }
}

void menu::MapRewardInfo() {
  // The stage comes from the store, not from the pressed button, so this shows the reward of the
  // last stage stored.
  const std::string reward = StageReward(engine().store().Get(keys::stage));
  // Six previews are expected; a shorter list fills what it has.
  for (std::size_t i = 0; i < 6 && i < S1dollar.size(); ++i) {
    if (S1dollar[i]) S1dollar[i]->text = reward;
  }
}

// Refreshes the field from the store before the test; StartStage relies on that when it looks at
// fuel right after the call.
void menu::FuelControl() {
  fuel = engine().store().Get(keys::fuel);
  if (fuel <= 0) SetActive(fuelPanel, true);
}

// Swaps vspanel's position 0 for position 1 only when there is fuel; none is taken here.
void menu::FuelControlVS() {
  fuel = engine().store().Get(keys::fuel);
  if (fuel <= 0) {
    SetActive(fuelPanel, true);
    return;
  }
  if (GameObject* entry = ObjectAt(vspanel, 0)) entry->SetActive(false);
  if (GameObject* screen = ObjectAt(vspanel, 1)) screen->SetActive(true);
}

// Takes one fuel without looking whether any is left, so the caller has to test first, as
// StartStage does.
void menu::FuelUse() {
  PlayerStore& store = engine().store();
  fuel = store.Get(keys::fuel) - 1;
  store.Set(keys::fuel, fuel);
}

void menu::OpenMapScene() {
  if (fuel <= 0) {
    SetActive(fuelPanel, true);
    return;
  }
  // starting_ keeps the result of LoadScene, here and in StartStage, so that further presses after
  // a load has begun take no more fuel.
  if (starting_) return;
  fuel -= 1;
  engine().store().Set(keys::fuel, fuel);
  starting_ = engine().LoadScene("ISTANBUL");
}

// Each test that can end the call stands before FuelUse, so an empty tank or an unknown map costs
// no fuel. The stage is settled before the load, so the store holds it when the scene starts.
void menu::StartStage() {
  if (starting_) return;
  FuelControl();
  if (fuel <= 0) return;
  const MapInfo* map = FindMap(engine().store().Get(keys::currentmap));
  if (map == nullptr) return;
  ChooseNewestStageWhenNoneIsChosen();
  FuelUse();
  starting_ = engine().LoadScene(map->scene);
}

// A fresh career stores stage 0, so Start pressed before any stage button raced a stage with
// no rivals that pays nothing; it races the newest open stage, the one the list highlights.
void menu::ChooseNewestStageWhenNoneIsChosen() {
  if (engine().store().Get(keys::stage) >= 1) return;
  // currentmap is a map index by now, so it is turned back to find the row: map 4 is row 1.
  // ContinueStage leaves the field and the stored index equal.
  const MenuMap* entry = At(kMenuMaps, 5 - currentmap);
  if (entry == nullptr) return;
  // The counter starts from 0 and stages from 1: a counter of 4 gives stage 5. From 19 upwards the
  // result stays at 20.
  const int newest = std::min(this->*(entry->counter) + 1, 20);
  engine().store().Set(keys::stage, newest);
  SendEvent("StageMapClick", static_cast<float>(newest));
}

void menu::GarajaGit() {
  SendEvent("Garage_Click", 1.f);
  engine().LoadScene("garage");
}

void menu::NameUpgrade() {
  // Without a name box the name becomes empty, and that is stored; EnterPlate treats the plate the
  // same way.
  name = namebox ? namebox->text : std::string();
  engine().store().Set(keys::name, name);
}

void menu::EnterPlate() {
  SendEvent("EnterPlate", 1.f);
  plk = plateinput ? plateinput->text : std::string();
  engine().store().Set(keys::plk, plk);
}

void menu::RewInstagram() {
  FollowReward(rewinsta, keys::rewinsta, 0, "InstagramFollow", kInstagramPage);
}

void menu::RewYoutube() {
  FollowReward(rewyoutube, keys::rewyoutube, 1, "YoutubeSubscribe", kYoutubePage);
}

// Flag 0 pays: it becomes 1 in the caller's field and in the store, kFollowReward is added to the
// stored dollars, and the button is switched off. Flag 1 only opens the page, and other values do
// nothing. The event carries the new total of dollars, not the reward.
void menu::FollowReward(int& flag, const StoreKey<int32_t>& key, std::size_t button,
                        std::string_view event, std::string_view page) {
  if (flag == 0) {
    PlayerStore& store = engine().store();
    flag = 1;
    store.Set(key, flag);
    const int dollars = store.Get(keys::dollar) + kFollowReward;
    store.Set(keys::dollar, dollars);
    if (auto* r = At(rewButtons, static_cast<std::int64_t>(button)); r != nullptr && *r)
      (*r)->interactable = false;
    SendEvent(event, static_cast<float>(dollars));
    OpenPage(page);
  } else if (flag == 1) {
    OpenPage(page);
  }
}

void menu::RateApp() {
  rateint = 1;
  engine().store().Set(keys::rateint, rateint);
  SendEvent("Rate", 1.f);
  SetActive(ratePanel, false);
  OpenPage(kStorePage);
}

void menu::QuitGame() { engine().application().Quit(); }

void menu::Vibrate() { engine().application().Vibrate(100); }

// Clears the four ticks before setting one, so it can be called after each change. A checkint
// outside the list leaves all four cleared.
void menu::CheckControl() {
  for (std::int64_t i = 0; i < 4; ++i) {
    if (GameObject* tick = ObjectAt(check, i)) tick->SetActive(false);
  }
  if (GameObject* tick = ObjectAt(check, checkint)) tick->SetActive(true);
}

// The field must be set before CheckControl, which reads it. The code goes into the event's name
// and not its value, so code 1 is sent as CheckControl :1.
void menu::CheckScheme(int code) {
  checkint = code;
  engine().store().Set(keys::checkint, checkint);
  CheckControl();
  if (auto* analytics = engine().Service<Analytics>())
    analytics->DesignEvent("CheckControl :" + std::to_string(code));
}

void menu::CheckTouchScreen() { CheckScheme(0); }
void menu::CheckGyro() { CheckScheme(1); }
void menu::CheckSteeringWheel() { CheckScheme(2); }
void menu::CheckJoystick() { CheckScheme(3); }

// Each of the four effect switches writes its field and the store together. ResolutionSet calls
// methods of these names through EffectSwitches, so applying a preset sets both effects anew.
void menu::ppAmbientoff() {
  ppeffectAmbient = 0;
  engine().store().Set(keys::ppeffectAmbient, ppeffectAmbient);
}

void menu::ppAmbienton() {
  ppeffectAmbient = 1;
  engine().store().Set(keys::ppeffectAmbient, ppeffectAmbient);
}

void menu::ppBlurOff() {
  ppeffectBlur = 0;
  engine().store().Set(keys::ppeffectBlur, ppeffectBlur);
}

void menu::ppBlurOn() {
  ppeffectBlur = 1;
  engine().store().Set(keys::ppeffectBlur, ppeffectBlur);
}

// Only the store and the button colours change here; the menu's own screen is not turned.
// jet_landscape_mode reads the same key when its scene starts, and takes any value but 0 as
// landscape.
void menu::LandScapeChange(int pm) {
  landscapemode = pm;
  engine().store().Set(keys::landscapemode, landscapemode);
  if (pm != 0) {
    Tint(hbtn, kIdleAfterChange);
    Tint(wbtn, kActive);
    SendEvent("LandscapeModeOn", static_cast<float>(pm));
  } else {
    Tint(hbtn, kActive);
    Tint(wbtn, kIdleAfterChange);
    SendEvent("PortraidModeOn", static_cast<float>(pm));
  }
}

// The argument is the name of a settings entry, not an address; without settings or without that
// entry nothing is opened.
void menu::OpenPage(std::string_view setting) {
  const Settings* settings = engine().services().settings;
  if (settings == nullptr) return;
  if (std::optional<std::string> url = settings->Get(setting)) engine().application().OpenURL(*url);
}

// The event is dropped when there is no analytics service, so callers need no test of their own.
void menu::SendEvent(std::string_view event, float value) {
  if (auto* analytics = engine().Service<Analytics>()) analytics->DesignEvent(event, value);
}

}  // namespace tdk
