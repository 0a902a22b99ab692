#include "content/menu_scene.h"

#include <string>
#include <vector>

#include "content/ads_panel.h"
#include "content/assembly.h"
#include "content/car_catalogue.h"
#include "content/daily_reward_panel.h"
#include "content/menu_services.h"
#include "content/milestone_panel.h"
#include "content/versus_panel.h"
#include "content/wheel_panel.h"
#include "economy/AdsBanner.h"
#include "menu/AudioManager.h"
#include "menu/CarEffectObj.h"
#include "menu/ExpSystem.h"
#include "menu/LocaleSelector.h"
#include "menu/MenuMusicDontDestroy.h"
#include "menu/OutOfFuel.h"
#include "menu/PopupQueue.h"
#include "menu/ResolutionSet.h"
#include "menu/menu.h"
#include "menu/profile.h"
#include "menu/soundManager.h"
#include "platform/engine/animation.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/kit/kit.h"
#include "platform/sdk/localization.h"
#include "platform/sdk/localized_text.h"
#include "race/CameraOrbit.h"
#include "state/map_table.h"
#include "state/tags.h"

namespace tdk {

namespace {

constexpr int kDrivers = 4;
constexpr int kDisplayCars = 41;
constexpr Color kLockedStage{90, 90, 90, 255};
constexpr Color kLockColour{235, 235, 240, 255};
constexpr Color kOpenColour{110, 230, 130, 255};
// The stage list geometry the menu scrolls by: rows of 120, the list at 1048.5 less a row for
// each stage won.
constexpr float kListTop = 1048.5f;
constexpr float kRowPitch = 120.f;
// Sliders stop just above silence so the mixer always gets a finite level.
constexpr float kSliderMin = 0.0001f;
// Four buttons side by side across the design's width.
constexpr Vec2 kRowButton{170.f, 90.f};

void Resize(ui::Button& button, Vec2 size) {
  button.gameObject().GetComponent<ui::RectTransform>()->sizeDelta = size;
}

// A panel the size of the design covers the screen; a smaller one is a popup over it.
GameObject& Panel(GameObject& parent, std::string name, Vec2 size) {
  if (size.x >= 720.f && size.y >= 1280.f) return ScreenPanel(parent, std::move(name));
  return Popup(parent, std::move(name), size);
}

// A title in the selected language.
void Heading(GameObject& parent, std::string key, Vec2 at) {
  ui::Text& text = UiText(parent, "Title", at, key);
  text.gameObject().AddComponent<LocalizedText>().key = std::move(key);
}

// A control that closes the panel it sits on.
void CloseButton(GameObject& panel, Vec2 at) {
  ClickShows(UiButton(panel, "Close", at), panel, false);
}

ui::Slider& VolumeSlider(GameObject& parent, std::string name, Vec2 at) {
  GameObject& o = UiChild(parent, std::move(name), at, {500.f, 60.f});
  o.AddComponent<ui::Image>();  // what a finger on the slider meets
  auto& slider = o.AddComponent<ui::Slider>();
  slider.minValue = kSliderMin;
  slider.maxValue = 1.f;
  slider.value = 1.f;
  return slider;
}

// The stage buttons' lists by map index, and their scrolling contents.
struct StageFields {
  const char* buttons;
  const char* content;
};
constexpr StageFields kStageFields[kMapCount] = {
    {"istanbulButtons", "contentIstanbul"}, {"newyorkButtons", "contentNewyork"},
    {"albertaButtons", "contentAlberta"},   {"nuukButtons", "contentNuuk"},
    {"saharaButtons", "contentSahara"},     {"salvadorButtons", "contentSalvador"},
};
// Position in `Level_Efc` of each map's highlight, by map index.
constexpr int kEffectSlot[kMapCount] = {2, 1, 0, 4, 5, 3};

struct MenuParts {
  menu& m;
  GameObject& canvas;
  GameObject& mapPanel;
  std::vector<GameObject*> stagePanels;
  std::vector<GameObject*> effects;  // by position in `Level_Efc`
  std::vector<GameObject*> rewardTexts;
};

// The map choice: arrows, a direct button per map (menu map index 5 − map index), the
// locked and open looks of the five maps that need a level, and the way on.
void BuildMapPanel(MenuParts& parts, ExpSystem& progress) {
  GameObject& maps = parts.mapPanel;
  menu& m = parts.m;
  Heading(maps, "race", {0.f, 520.f});
  Resize(UiButton(maps, "Previous", {-250.f, 380.f}, m, "previousButton"), {180.f, 90.f});
  Resize(UiButton(maps, "Next", {250.f, 380.f}, m, "nextButton"), {180.f, 90.f});
  const char* lookFields[kMapCount] = {nullptr,    "newyork_unl", "alberta_unl",
                                       "nuuk_unl", "sahara_unl",  "salvador_unl"};
  for (int menuIndex = 0; menuIndex < kMapCount; ++menuIndex) {
    const MapInfo& map = kMaps[static_cast<std::size_t>(kMapCount - 1 - menuIndex)];
    ui::Button& card =
        UiButton(maps, "Girdi" + std::to_string(menuIndex),
                 {menuIndex % 2 == 0 ? -180.f : 180.f, 220.f - 150.f * (menuIndex / 2)}, m, "Girdi",
                 Value(std::int64_t{menuIndex}));
    // The card is the map's own scenery, drawn by the front end.
    card.gameObject().GetComponent<ui::Image>()->sprite = "map-" + std::string(map.scene);
    UiText(card.gameObject(), "Map", {0.f, 30.f}, std::string(map.scene)).raycastTarget = false;
    if (const char* field = lookFields[map.index]) {
      // In the card's corner, clear of its name and the level it asks for.
      GameObject& locked =
          UiIcon(card.gameObject(), "Locked", {105.f, 20.f}, 40.f, "lock", kLockColour)
              .gameObject();
      GameObject& open =
          UiIcon(card.gameObject(), "Open", {105.f, 20.f}, 40.f, "lock_open", kOpenColour)
              .gameObject();
      open.SetActive(false);
      Assign(progress, field, ObjectList({&locked, &open}));
    }
  }
  ui::Button& go = UiButton(maps, "Continue", {0.f, -330.f}, m, "ContinueStage");
  go.onClick.push_back({&m, "MapRewardInfo", Value()});
  CloseButton(maps, {0.f, -460.f});
}

// One map's stage panel: twenty buttons named by their stage in a scrolling list, its
// highlight, the reward preview, the start and the way back to the map choice.
void BuildStagePanel(MenuParts& parts, const MapInfo& map) {
  menu& m = parts.m;
  GameObject& panel = Panel(parts.canvas, "Stages" + std::to_string(map.index), {720.f, 1280.f});
  UiText(panel, "Map", {0.f, 560.f}, std::string(map.scene));
  GameObject& list = UiChild(panel, "List", {0.f, 40.f}, {600.f, 840.f});
  auto& scroll = list.AddComponent<ui::ScrollRect>();
  GameObject& content = UiChild(list, "Content", {0.f, kListTop}, {600.f, 2400.f});
  scroll.content = content.GetComponent<ui::RectTransform>();
  std::vector<GameObject*> buttons;
  for (int stage = 1; stage <= kStagesPerMap; ++stage) {
    // The stages climb: with `n` won the menu scrolls the list down to stage n + 1, which
    // then sits in the middle of the list.
    const float y = kRowPitch * static_cast<float>(stage - 1) - kListTop;
    ui::Button& button = UiButton(content, std::to_string(stage), {0.f, y}, m, "ButtonName");
    button.interactable = false;
    button.gameObject().GetComponent<ui::Image>()->color = kLockedStage;
    buttons.push_back(&button.gameObject());
  }
  Assign(m, kStageFields[map.index].buttons, ObjectList(buttons));
  Assign(m, kStageFields[map.index].content, Value(&list));
  GameObject& effect = UiChild(content, "Highlight", {0.f, 0.f}, {280.f, 110.f});
  // The frame drawn over the chosen stage; a tap goes through it to the stage.
  auto& frame = effect.AddComponent<ui::Image>();
  frame.sprite = "highlight";
  frame.raycastTarget = false;
  parts.effects[static_cast<std::size_t>(kEffectSlot[map.index])] = &effect;

  parts.rewardTexts.push_back(&UiText(panel, "Reward", {0.f, -420.f}, "0").gameObject());
  UiButton(panel, "Start", {180.f, -540.f}, m, "StartStage");
  ui::Button& back = UiButton(panel, "Back", {-180.f, -540.f}, m, "BackStage");
  ClickShows(back, panel, false);
  ClickShows(back, parts.mapPanel, true);
  parts.stagePanels.push_back(&panel);
}

// The settings: control scheme ticks, effect switches, orientation, display presets,
// languages, the car's effect toggles and the way to the sound panel.
void BuildSettings(MenuParts& parts, Scene& scene, GameObject& settings, GameObject& soundPanel,
                   GameObject& ratePanel) {
  menu& m = parts.m;
  Heading(settings, "settings", {0.f, 580.f});

  GameObject& controls = UiChild(settings, "Controls", {0.f, 440.f}, {700.f, 160.f});
  Heading(controls, "controls", {0.f, 60.f});
  std::vector<GameObject*> ticks;
  const char* schemes[] = {"CheckTouchScreen", "CheckGyro", "CheckSteeringWheel", "CheckJoystick"};
  for (int i = 0; i < 4; ++i) {
    ui::Button& b = UiButton(controls, schemes[i], {-270.f + 180.f * static_cast<float>(i), -20.f},
                             m, schemes[i]);
    Resize(b, kRowButton);
    GameObject& tick = UiChild(b.gameObject(), "Tick", {0.f, 0.f}, {36.f, 36.f});
    Pin(tick, {1.f, 1.f}, {-4.f, -4.f});
    tick.AddComponent<ui::Image>().sprite = "tick";
    tick.SetActive(false);
    ticks.push_back(&tick);
  }
  Assign(m, "check", ObjectList(ticks));

  GameObject& effects = UiChild(settings, "Effects", {0.f, 270.f}, {700.f, 160.f});
  Resize(UiButton(effects, "AmbientOn", {-270.f, 0.f}, m, "ppAmbienton"), kRowButton);
  Resize(UiButton(effects, "AmbientOff", {-90.f, 0.f}, m, "ppAmbientoff"), kRowButton);
  Resize(UiButton(effects, "BlurOn", {90.f, 0.f}, m, "ppBlurOn"), kRowButton);
  Resize(UiButton(effects, "BlurOff", {270.f, 0.f}, m, "ppBlurOff"), kRowButton);

  GameObject& orientation = UiChild(settings, "Orientation", {0.f, 140.f}, {700.f, 100.f});
  Assign(m, "hbtn",
         Value(&UiButton(orientation, "Portrait", {-150.f, 0.f}, m, "LandScapeChange",
                         Value(std::int64_t{0}))
                    .gameObject()));
  Assign(m, "wbtn",
         Value(&UiButton(orientation, "Landscape", {150.f, 0.f}, m, "LandScapeChange",
                         Value(std::int64_t{1}))
                    .gameObject()));

  GameObject& display = UiChild(settings, "Display", {0.f, 20.f}, {700.f, 100.f});
  // The preset and the language sit on the menu's own object, which is always active, so
  // the stored ones apply at every start of the menu, not when the settings first open.
  auto& presets = m.gameObject().AddComponent<ResolutionSet>();
  Assign(presets, "mn", Value(static_cast<Component*>(&m)));
  struct Preset {
    const char* name;
    const char* apply;
    const char* event;
    const char* field;
  };
  constexpr Preset kPresets[] = {{"HD", "HD", "hd_a", "hdbtn"},
                                 {"VGA", "VGA", "vga_a", "vgabtn"},
                                 {"FHD", "FHD", "fhd_a", "fhdbtn"},
                                 {"FHD2", "FHD2", "uhd_a", "fhd2btn"}};
  for (int i = 0; i < 4; ++i) {
    const Preset& p = kPresets[i];
    ui::Button& b =
        UiButton(display, p.name, {-270.f + 180.f * static_cast<float>(i), 0.f}, presets, p.apply);
    Resize(b, kRowButton);
    b.onClick.push_back({&presets, p.event, Value()});
    Assign(presets, p.field, Value(&b.gameObject()));
  }

  GameObject& languages = UiChild(settings, "Languages", {0.f, -120.f}, {700.f, 140.f});
  Heading(languages, "language", {0.f, 50.f});
  auto& selector = m.gameObject().AddComponent<LocaleSelector>();
  if (const Localization* localization = scene.GetEngine().Service<Localization>()) {
    const auto& locales = localization->AvailableLocales();
    for (std::size_t i = 0; i < locales.size(); ++i) {
      ui::Button& b =
          UiButton(languages, locales[i].code, {-280.f + 140.f * static_cast<float>(i), -30.f},
                   selector, "ChangeLocale", Value(static_cast<std::int64_t>(i)));
      Resize(b, {130.f, 80.f});
      b.gameObject().FindChild("Label")->GetComponent<ui::Text>()->text = locales[i].name;
    }
  }

  GameObject& carEffects = UiChild(settings, "CarEffects", {0.f, -260.f}, {700.f, 100.f});
  for (const auto& [name, x] : {std::pair{"Neon", -150.f}, std::pair{"Smoke", 150.f}}) {
    GameObject& o = UiChild(carEffects, name, {x, 0.f}, {200.f, 60.f});
    o.AddComponent<ui::Image>();  // what a finger on the switch meets
    o.AddComponent<ui::Toggle>();
  }

  ClickShows(UiButton(settings, "Sound", {-180.f, -380.f}), soundPanel, true);
  ClickShows(UiButton(settings, "RateUs", {180.f, -380.f}), ratePanel, true);
  UiButton(settings, "Vibrate", {-180.f, -490.f}, m, "Vibrate");
  CloseButton(settings, {180.f, -490.f});
}

// The sound panel: its component stores the two sliders when the panel closes.
GameObject& BuildSoundPanel(GameObject& canvas) {
  GameObject& panel = Panel(canvas, "SoundPanel", {640.f, 700.f});
  panel.AddComponent<AudioSource>();
  auto& sound = panel.AddComponent<soundManager>();
  Heading(panel, "sound", {0.f, 280.f});
  UiText(panel, "MusicLabel", {0.f, 180.f}, "music")
      .gameObject()
      .AddComponent<LocalizedText>()
      .key = "music";
  Assign(sound, "musicSlider", Value(&VolumeSlider(panel, "Music", {0.f, 110.f}).gameObject()));
  Assign(sound, "sfxSlider", Value(&VolumeSlider(panel, "Effects", {0.f, -10.f}).gameObject()));
  Assign(sound, "click", Value("click"));
  Assign(sound, "engine", Value("engine-rev"));
  Assign(sound, "race", Value("race-start"));
  std::vector<GameObject*> hints;
  for (int i = 0; i < 3; ++i) {
    GameObject& hint = UiChild(panel, "Hint" + std::to_string(i), {0.f, -130.f}, {560.f, 80.f});
    hint.AddComponent<ui::Image>().sprite = "hint-" + std::to_string(i);
    hint.SetActive(false);
    hints.push_back(&hint);
  }
  Assign(sound, "hg", ObjectList(hints));
  UiButton(panel, "Test", {-150.f, -260.f}, sound, "SoundPlayClick");
  CloseButton(panel, {150.f, -260.f});
  return panel;
}

}  // namespace

void BuildMenuScene(Scene& scene) {
  GameObject& root = scene.CreateObject("Menu");
  auto& m = root.AddComponent<menu>();

  scene.CreateObject("AudioManager").AddComponent<AudioManager>();
  scene.CreateObject("AdsBanner").AddComponent<AdsBanner>();
  GameObject& music = scene.CreateObject("MenuMusic");
  music.SetTag(tags::MenuMusic);
  auto& track = music.AddComponent<AudioSource>();
  track.clip = "menu-music";
  track.loop = true;
  track.playOnAwake = true;
  music.AddComponent<MenuMusicDontDestroy>();

  // The player's driver and car on their stand, seen by the menu camera.
  GameObject& drivers = scene.CreateObject("Drivers");
  std::vector<GameObject*> models;
  for (int i = 0; i < kDrivers; ++i) {
    GameObject& model = drivers.CreateChild("Driver " + std::to_string(i));
    model.transform().localPosition = {-2.5f, 0.f, 0.f};
    model.SetActive(false);
    models.push_back(&model);
  }
  ShowDrivers(models);
  Assign(m, "character", ObjectList(models));
  GameObject& stand = scene.CreateObject("CarStand");
  auto& body = stand.AddComponent<BoxCollider>();
  body.center = {0.f, 0.8f, 0.f};
  body.size = {2.4f, 1.6f, 4.8f};
  auto& carEffect = stand.AddComponent<CarEffectObj>();
  Show(stand, VisualShape::Turntable);
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(tags::MainCamera);
  camera.AddComponent<Camera>();
  // A drag orbits the car; in between the camera idles on its clip. At rest it looks at the
  // stand's centre, so the car stays in the middle of the screen.
  GameObject& orbitCentre = stand.CreateChild("OrbitCentre");
  orbitCentre.transform().localPosition = body.center;
  camera.transform().localRotation = Quat::Euler({8.f, 0.f, 0.f});
  auto& idle = camera.AddComponent<Animation>();
  idle.clip = "menu-orbit-idle";
  idle.loop = true;
  idle.length = 20.f;
  auto& orbit = camera.AddComponent<CameraOrbit>();
  Assign(orbit, "target", Value(&orbitCentre));
  Assign(orbit, "distance", Value(8.f));

  GameObject& vhk = scene.CreateObject("VHK_Canvas");
  GameObject& garage = vhk.CreateChild("Garage");
  std::vector<GameObject*> cars;
  const Value catalogue = CarCatalogue(scene.GetEngine().log());
  for (int i = 0; i < kDisplayCars; ++i) {
    GameObject& car = garage.CreateChild("Car " + std::to_string(i));
    ShowCar(car, CatalogueBody(catalogue, static_cast<std::size_t>(i)), kFactoryPaint);
    cars.push_back(&car);
  }
  garage.SetActive(false);
  auto& spawner = vhk.AddComponent<kit::CarSpawner>();
  Assign(spawner, "vehicles", ObjectList(cars));
  Assign(spawner, "spawnPoint", Value(&stand));
  Assign(m, "VHK_Canvas", Value(&vhk));

  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  ScreenCanvas(canvas);

  // The balance and progress along the top, clear of a notch.
  GameObject& top = UiChild(canvas, "Top", {0.f, 580.f}, {720.f, 120.f});
  Pin(top, {0.5f, 1.f}, {0.f, 0.f});
  auto& balance = top.AddComponent<profile>();
  Assign(m, "ssname", Value(&UiText(top, "Name", {-220.f, 30.f}, "").gameObject()));
  Assign(balance, "dollarText", Value(&UiText(top, "Money", {120.f, 30.f}, "0").gameObject()));
  Assign(balance, "fuelText", Value(&UiText(top, "Fuel", {280.f, 30.f}, "0").gameObject()));
  Assign(balance, "levelText", Value(&UiText(top, "Level", {-220.f, -20.f}, "1").gameObject()));
  GameObject& bar = UiChild(top, "ExpBar", {120.f, -30.f}, {360.f, 30.f});
  bar.AddComponent<ui::Slider>().interactable = false;
  auto& progress = bar.AddComponent<ExpSystem>();
  Assign(progress, "bar", Value(&bar));
  Assign(progress, "levelText", Value(&UiText(bar, "Level", {-210.f, 0.f}, "1").gameObject()));

  // The home screen's controls.
  GameObject& home = UiChild(canvas, "Home", {0.f, -420.f}, {720.f, 500.f});
  Pin(home, {0.5f, 0.f}, {0.f, 10.f});

  GameObject& mapPanel = Panel(canvas, "MapPanel", {720.f, 1280.f});
  Assign(m, "mapPanel", Value(&mapPanel));
  MenuParts parts{m, canvas, mapPanel, {}, std::vector<GameObject*>(kMapCount, nullptr), {}};
  BuildMapPanel(parts, progress);
  for (const MapInfo& map : kMaps) BuildStagePanel(parts, map);
  Assign(m, "Stages", ObjectList(parts.stagePanels));
  Assign(m, "Level_Efc", ObjectList(parts.effects));
  Assign(m, "S1dollar", ObjectList(parts.rewardTexts));

  GameObject& tooLow = Panel(canvas, "LevelNotEnough", {600.f, 400.f});
  UiText(tooLow, "Text", {0.f, 60.f}, "Your level is too low for this map");
  CloseButton(tooLow, {0.f, -100.f});
  Assign(m, "level_not_enough", Value(&tooLow));

  GameObject& player = Panel(canvas, "Profile", {640.f, 800.f});
  GameObject& nameObject = UiChild(player, "NameBox", {0.f, 260.f}, {500.f, 80.f});
  nameObject.AddComponent<ui::Image>();  // what a tap to type meets
  auto& nameBox = nameObject.AddComponent<ui::InputField>();
  nameBox.characterLimit = 16;
  nameBox.onEndEdit.push_back({&m, "NameUpgrade", Value()});
  Assign(m, "namebox", Value(&nameBox.gameObject()));
  GameObject& plateObject = UiChild(player, "PlateBox", {0.f, 140.f}, {500.f, 80.f});
  plateObject.AddComponent<ui::Image>();
  auto& plateBox = plateObject.AddComponent<ui::InputField>();
  plateBox.characterLimit = 10;
  plateBox.onEndEdit.push_back({&m, "EnterPlate", Value()});
  Assign(m, "plateinput", Value(&plateBox.gameObject()));
  ui::Button& instagram = UiButton(player, "Instagram", {-150.f, -40.f}, m, "RewInstagram");
  ui::Button& youtube = UiButton(player, "Youtube", {150.f, -40.f}, m, "RewYoutube");
  Assign(m, "rewButtons", ObjectList({&instagram.gameObject(), &youtube.gameObject()}));
  CloseButton(player, {0.f, -300.f});

  // Before the panels it opens, which so show over it and take the taps.
  GameObject& settings = Panel(canvas, "Settings", {720.f, 1280.f});

  GameObject& rate = Panel(canvas, "RatePanel", {600.f, 400.f});
  UiText(rate, "Text", {0.f, 80.f}, "Enjoying Torque Duke? Rate us!");
  UiButton(rate, "Rate", {-150.f, -80.f}, m, "RateApp");
  ClickShows(UiButton(rate, "Later", {150.f, -80.f}), rate, false);
  Assign(m, "ratePanel", Value(&rate));

  GameObject& quit = Panel(canvas, "QuitPanel", {600.f, 400.f});
  UiText(quit, "Text", {0.f, 80.f}, "Leave the game?");
  UiButton(quit, "Quit", {-150.f, -80.f}, m, "QuitGame");
  ClickShows(UiButton(quit, "Stay", {150.f, -80.f}), quit, false);
  Assign(m, "QuitPanel", Value(&quit));

  GameObject& soundPanel = BuildSoundPanel(canvas);
  BuildSettings(parts, scene, settings, soundPanel, rate);
  Assign(carEffect, "ts", Value(settings.FindChild("CarEffects")->FindChild("Neon")));
  Assign(carEffect, "tf", Value(settings.FindChild("CarEffects")->FindChild("Smoke")));

  GameObject& levelUp = Panel(canvas, "LevelUp", {600.f, 700.f});
  UiText(levelUp, "Title", {0.f, 260.f}, "LEVEL UP!");
  Assign(progress, "levelUpText", Value(&UiText(levelUp, "Level", {0.f, 180.f}, "1").gameObject()));
  std::vector<GameObject*> pictures;
  for (int i = 0; i < 5; ++i) {
    GameObject& picture =
        UiChild(levelUp, "Picture" + std::to_string(i), {0.f, 0.f}, {400.f, 240.f});
    // The map a level opens, pictured from its own scenery.
    picture.AddComponent<ui::Image>().sprite =
        "map-" + std::string(kMaps[static_cast<std::size_t>(i + 1)].scene);
    picture.SetActive(false);
    pictures.push_back(&picture);
  }
  Assign(progress, "levelUpUnlockImage", ObjectList(pictures));
  Assign(progress, "levelUpPanel", Value(&levelUp));
  CloseButton(levelUp, {0.f, -260.f});

  GameObject& fuel = Panel(canvas, "OutOfFuel", {600.f, 500.f});
  UiText(fuel, "Text", {0.f, 120.f}, "Out of fuel! One unit costs $10,000");
  auto& outOfFuel = fuel.AddComponent<OutOfFuel>();
  UiButton(fuel, "FuelBuy", {-150.f, -100.f}, outOfFuel, "FuelBuy");
  CloseButton(fuel, {150.f, -100.f});
  Assign(m, "fuelPanel", Value(&fuel));

  // The versus entry and its screen; the versus mode fills them in.
  GameObject& vsEntry = Panel(canvas, "VsEntry", {640.f, 600.f});
  CloseButton(vsEntry, {0.f, -200.f});
  GameObject& versus = Panel(canvas, "Versus", {720.f, 1280.f});
  CloseButton(versus, {0.f, -560.f});
  Assign(m, "vspanel", ObjectList({&vsEntry, &versus}));

  BuildMilestonePanel(canvas);
  DailyReward& daily = BuildDailyRewardPanel(canvas);
  WheelManager& wheel = BuildWheelPanel(canvas, daily);
  BuildAdsPanel(canvas, fuel, daily, wheel);

  ClickShows(UiButton(home, "Race", {0.f, 180.f}), mapPanel, true);
  UiButton(home, "Garage", {-180.f, 60.f}, m, "GarajaGit");
  BuildVersusPanel(canvas, home, m, daily, vsEntry, versus);
  ClickShows(UiButton(home, "Settings", {-180.f, -60.f}), settings, true);
  ClickShows(UiButton(home, "Profile", {180.f, -60.f}), player, true);
  BuildMenuServices(scene, canvas);
  // The home screen's own openers lie under every panel, so an open panel covers them.
  for (const char* opener : {"Milestones", "WatchButton", "WheelButton"})
    canvas.FindChild(opener)->SetSiblingIndex(2);

  // The greeting and the day's gift first; the rest wait their turn.
  std::vector<GameObject*> popups;
  for (const char* name :
       {"FirstLoginPanel", "FuelRewardPanel", "WheelPanel", "LevelUp", "RatePanel"})
    popups.push_back(canvas.FindChild(name));
  Assign(root.AddComponent<PopupQueue>(), "popups", ObjectList(popups));
}

}  // namespace tdk
