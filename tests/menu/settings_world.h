#pragma once
// The settings as a player meets them, headless: a "MENU" with the display presets, the
// sound panel, the volume component, the music object, the language choice and the car's
// effect switches; "GARAGE", a scene without music of its own; and "ISTANBUL", a race
// scene whose stage set-up removes the menu music and whose controls and camera take the
// stored settings. Over a player store in a temporary folder, the local analytics and
// localization providers.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../support/headless_world.h"
#include "menu/AudioManager.h"
#include "menu/CarEffectObj.h"
#include "menu/EffectSwitches.h"
#include "menu/LocaleSelector.h"
#include "menu/MenuMusicDontDestroy.h"
#include "menu/ResolutionSet.h"
#include "menu/jet_landscape_mode.h"
#include "menu/soundManager.h"
#include "platform/engine/audio_source.h"
#include "platform/kit/kit.h"
#include "platform/sdk/localization.h"

namespace tdk::test::settings {

// The settings operations of the main menu that these components call, as the menu keeps
// them: each switch stores its key.
class StandInMenu : public Behaviour<StandInMenu>, public EffectSwitches {
 public:
  static constexpr std::string_view kTypeName = "menu";
  static void Bind(Binder<StandInMenu>& b) {
    b.Method("ppAmbientoff", &StandInMenu::ppAmbientoff)
        .Method("ppAmbienton", &StandInMenu::ppAmbienton)
        .Method("ppBlurOff", &StandInMenu::ppBlurOff)
        .Method("ppBlurOn", &StandInMenu::ppBlurOn)
        .Method("LandScapeChange", &StandInMenu::LandScapeChange);
  }
  void ppAmbientoff() override { engine().store().Set(keys::ppeffectAmbient, 0); }
  void ppAmbienton() override { engine().store().Set(keys::ppeffectAmbient, 1); }
  void ppBlurOff() override { engine().store().Set(keys::ppeffectBlur, 0); }
  void ppBlurOn() override { engine().store().Set(keys::ppeffectBlur, 1); }
  void LandScapeChange(int pm) { engine().store().Set(keys::landscapemode, pm); }
};

// The stage set-up of a race scene, as far as the menu music is concerned.
class StandInStageSetup : public Behaviour<StandInStageSetup> {
 public:
  static constexpr std::string_view kTypeName = "LevelController";
  static void Bind(Binder<StandInStageSetup>& b) { (void)b; }
  void Awake() override {
    if (GameObject* music = engine().FindWithTag("MenuMusic")) engine().Destroy(*music);
  }
};

class SettingsWorld : public HeadlessWorld {
 protected:
  SettingsWorld()
      : HeadlessWorld("settings"),
        localization([this] { return engine ? engine->time().unscaledTimeExact() : 0.0; }, log) {
    scenes.Add("MENU", [this](Scene& s) { BuildMenu(s); });
    scenes.Add("GARAGE", [](Scene& s) { s.CreateObject("Garage"); });
    scenes.Add("ISTANBUL", [this](Scene& s) { BuildRace(s); });
  }
  // The localization provider goes before the base's engine, whose components use it.
  ~SettingsWorld() override { engine.reset(); }

  /// Creates the engine (an application run), loads `scene` and runs the frame that loads it.
  Engine& Start(const std::string& scene) {
    CreateEngine().SetService<Localization>(&localization);
    engine->screen().SetResolution(1080, 2400, true);
    engine->LoadScene(scene);
    Frames(1);
    return *engine;
  }
  /// Loads another scene and runs the frame that loads it.
  void Load(const std::string& scene) {
    ASSERT_TRUE(engine->LoadScene(scene)) << scene;
    Frames(1);
  }
  /// Runs frames until `done` holds, within ten seconds of play.
  template <class Pred>
  bool RunUntil(Pred done, int limit = 300) {
    return HeadlessWorld::RunUntil(done, limit);
  }
  /// Colour of the picture at `path`.
  Color Tint(std::string_view path) const { return Get<ui::Image>(path).color; }
  /// A mixer level; NaN when it was never set.
  float Level(const std::string& name) const {
    float db = 0.f;
    return engine->mixer().GetFloat(name, db) ? db : std::nanf("");
  }

  LocalLocalization localization;
  bool soundPanelShown = false;  ///< the sound panel is open when the menu loads
  int authoredScheme = 0;        ///< the race control panel's scheme as the scene sets it

 private:
  static GameObject& Panel(GameObject& parent, std::string name, bool shown) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.SetLayer(GameObject::kUiLayer);
    o.SetActive(shown);
    return o;
  }
  static ui::Button& Button(GameObject& parent, std::string name,
                            std::vector<std::pair<Component*, std::string>> calls) {
    GameObject& o = Panel(parent, std::move(name), true);
    o.AddComponent<ui::Image>();
    auto& button = o.AddComponent<ui::Button>();
    for (auto& [target, method] : calls) button.onClick.push_back({target, method, Value()});
    return button;
  }

  void BuildMenu(Scene& s) {
    GameObject& root = s.CreateObject("Menu");
    auto& menu = root.AddComponent<StandInMenu>();
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();

    GameObject& display = Panel(canvas, "Display", true);
    auto& presets = display.AddComponent<ResolutionSet>();
    presets.mn = &menu;
    presets.hdbtn = &Button(display, "HD", {{&presets, "HD"}, {&presets, "hd_a"}});
    presets.vgabtn = &Button(display, "VGA", {{&presets, "VGA"}, {&presets, "vga_a"}});
    presets.fhdbtn = &Button(display, "FHD", {{&presets, "FHD"}, {&presets, "fhd_a"}});
    presets.fhd2btn = &Button(display, "FHD2", {{&presets, "FHD2"}, {&presets, "uhd_a"}});

    GameObject& sound = Panel(canvas, "Sound", soundPanelShown);
    auto& panel = sound.AddComponent<soundManager>();
    sound.AddComponent<AudioSource>();
    panel.click = "click";
    panel.engine = "engine";
    panel.race = "race";
    for (const char* name : {"MusicSlider", "SfxSlider"}) {
      auto& slider = Panel(sound, name, true).AddComponent<ui::Slider>();
      slider.minValue = 0.f;
      slider.maxValue = 1.f;
      slider.value = 1.f;  // as authored
      (std::string_view(name) == "MusicSlider" ? panel.musicSlider : panel.sfxSlider) = &slider;
    }
    for (int i = 0; i < 3; ++i)
      panel.hg.emplace_back(&Panel(sound, "Hg " + std::to_string(i), false));

    s.CreateObject("AudioManager").AddComponent<AudioManager>();
    GameObject& music = s.CreateObject("MenuMusic");
    music.SetTag("MenuMusic");
    music.AddComponent<AudioSource>().clip = "menu theme";
    music.AddComponent<MenuMusicDontDestroy>();

    GameObject& languages = Panel(canvas, "Languages", true);
    auto& selector = languages.AddComponent<LocaleSelector>();
    for (int i = 0; i < 3; ++i) {
      auto& button = Button(languages, "Language " + std::to_string(i), {});
      button.onClick.push_back({&selector, "ChangeLocale", Value(i)});
    }

    GameObject& car = s.CreateObject("ShowCar");
    auto& effects = car.AddComponent<CarEffectObj>();
    effects.ts = &Panel(canvas, "SmokeToggle", true).AddComponent<ui::Toggle>();
    effects.tf = &Panel(canvas, "FlameToggle", true).AddComponent<ui::Toggle>();
  }

  void BuildRace(Scene& s) {
    s.CreateObject("GameController").AddComponent<StandInStageSetup>();
    s.CreateObject("Orientation").AddComponent<jet_landscape_mode>();
    GameObject& rig = s.CreateObject("VHKCam");
    rig.SetTag("VHKCam");
    rig.AddComponent<kit::ChaseCamera>().SetEnabled(false);  // until the countdown ends
    GameObject& controls = s.CreateObject("VHK_Canvas");
    controls.AddComponent<ui::Canvas>();
    controls.AddComponent<kit::ControlPanel>().controlScheme = authoredScheme;
  }
};

}  // namespace tdk::test::settings
