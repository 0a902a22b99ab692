#pragma once
// The main menu as a player meets it, headless: the map choice, the six stage panels with
// their twenty stage buttons, the fuel purchase panel, the follow, rate and quit panels and
// the settings switches, wired to `menu` as the scene wires them. Each race scene is an
// empty stand-in, so a start shows up as the scene that got loaded. Over a player store in
// a temporary folder, the local analytics provider and the outside pages as settings.

#include <string>
#include <vector>

#include "../support/headless_world.h"
#include "menu/OutOfFuel.h"
#include "menu/menu.h"
#include "platform/kit/kit.h"
#include "state/map_table.h"

namespace tdk::test::mainmenu {

inline constexpr const char* kInstagram = "https://instagram.test/torqueduke";
inline constexpr const char* kYoutube = "https://youtube.test/torqueduke";
inline constexpr const char* kStore = "https://store.test/torqueduke";
/// The look of a locked stage button as the scene authors it.
inline constexpr Color kLocked{90, 90, 90, 255};

class MainMenuWorld : public HeadlessWorld {
 protected:
  // Settings and scene builders are put in place here, before Start creates the engine and asks
  // for "MENU". The menu builder captures this, so it must not outlive the fixture.
  MainMenuWorld() : HeadlessWorld("menu") {
    settings.Set(std::string(menu::kInstagramPage), kInstagram);
    settings.Set(std::string(menu::kYoutubePage), kYoutube);
    settings.Set(std::string(menu::kStorePage), kStore);
    scenes.Add("MENU", [this](Scene& s) { BuildMenu(s); });
    scenes.Add("GARAGE", [](Scene& s) { s.CreateObject("Garage"); });
    for (const MapInfo& map : kMaps)
      scenes.Add(std::string(map.scene), [](Scene& s) { s.CreateObject("Track"); });
  }

  /// Creates the engine, loads the menu and runs to the frame after its start.
  Engine& Start() { return HeadlessWorld::Start("MENU", 2); }
  /// Loads the menu again, as coming back from another scene.
  void Reload() {
    // A failed ASSERT returns from Reload only; the calling test carries on, with the failure
    // recorded.
    ASSERT_TRUE(engine->LoadScene("MENU"));
    Frames(2);
  }
  // Looks the component up on each call instead of keeping a pointer, so it can be used again
  // after Reload. A reference taken before a reload should not be kept.
  menu& Menu() const { return Get<menu>("Menu"); }
  /// Chooses a map by its direct button and opens its stage panel.
  void OpenMap(int menuIndex) {
    // The index is the argument handed to `Girdi`. Nothing here ties it to the mapIndex that
    // StagePanel takes, so do not swap one for the other.
    EXPECT_TRUE(TryPress("Canvas/MapPanel/Girdi" + std::to_string(menuIndex)));
    EXPECT_TRUE(TryPress("Canvas/MapPanel/Continue"));
  }
  static std::string StagePanel(int mapIndex) { return "Canvas/Stages" + std::to_string(mapIndex); }
  // Maps count from 0 but stages from 1: StageButton(2, 3) gives "Canvas/Stages2/List/Content/3".
  static std::string StageButton(int mapIndex, int stage) {
    return StagePanel(mapIndex) + "/List/Content/" + std::to_string(stage);
  }

 private:
  // Base step for the UI objects below the canvas: Button and Widget both go through it, so they
  // share the UI layer and have a RectTransform that later code can fetch without a null check.
  static GameObject& Panel(GameObject& parent, std::string name, bool shown) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.SetLayer(GameObject::kUiLayer);
    o.AddComponent<ui::RectTransform>();
    o.SetActive(shown);
    return o;
  }
  // The handler is stored by name, so a misspelt method still compiles and can only show up when
  // the button is pressed. The Image is needed too, because BuildMenu colours it on the stage
  // buttons.
  static ui::Button& Button(GameObject& parent, std::string name, Component& target,
                            std::string method, Value argument = Value()) {
    GameObject& o = Panel(parent, std::move(name), true);
    o.AddComponent<ui::Image>();
    auto& button = o.AddComponent<ui::Button>();
    button.onClick.push_back({&target, std::move(method), std::move(argument)});
    return button;
  }
  template <class T>
  static T& Widget(GameObject& parent, std::string name) {
    return Panel(parent, std::move(name), true).AddComponent<T>();
  }

  // `menu` is added first because the buttons need it as their target; its fields are filled while
  // the objects are made.
  void BuildMenu(Scene& s) {
    GameObject& root = s.CreateObject("Menu");
    auto& m = root.AddComponent<menu>();
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();

    GameObject& maps = Panel(canvas, "MapPanel", true);
    m.mapPanel = &maps;
    Button(maps, "Next", m, "nextButton");
    Button(maps, "Previous", m, "previousButton");
    // The loop index travels as the click argument, so "Girdi3" calls Girdi with 3.
    for (int i = 0; i < kMapCount; ++i)
      Button(maps, "Girdi" + std::to_string(i), m, "Girdi", Value(std::int64_t{i}));
    Button(maps, "Continue", m, "ContinueStage");

    // Stage panels by map index; the button lists by name.
    std::vector<Ref<GameObject>>* lists[kMapCount] = {&m.istanbulButtons, &m.newyorkButtons,
                                                      &m.albertaButtons,  &m.nuukButtons,
                                                      &m.saharaButtons,   &m.salvadorButtons};
    // Must keep the same map order as `lists`, since one index picks from both: 3 gives
    // nuukButtons and contentNuuk. If kMapCount grew without a new entry, the missing slot would
    // be a null pointer and be dereferenced below.
    Ref<ui::ScrollRect>* contents[kMapCount] = {&m.contentIstanbul, &m.contentNewyork,
                                                &m.contentAlberta,  &m.contentNuuk,
                                                &m.contentSahara,   &m.contentSalvador};
    for (int map = 0; map < kMapCount; ++map) {
      GameObject& panel = Panel(canvas, "Stages" + std::to_string(map), false);
      m.Stages.emplace_back(&panel);
      GameObject& list = Panel(panel, "List", true);
      auto& scroll = list.AddComponent<ui::ScrollRect>();
      GameObject& content = Panel(list, "Content", true);
      scroll.content = content.GetComponent<ui::RectTransform>();
      *contents[map] = &scroll;
      for (int stage = 1; stage <= kStagesPerMap; ++stage) {
        // The click carries no stage number. The buttons of a map differ by object name, position
        // and place in the list, where stage 1 sits at index 0.
        auto& button = Button(content, std::to_string(stage), m, "ButtonName");
        // Built locked and grey, so a button that is found usable was unlocked by the code under
        // test.
        button.interactable = false;
        button.gameObject().GetComponent<ui::Image>()->color = kLocked;
        // Rows are 120 units apart going down: stage 1 sits at 0, stage 3 at -240.
        button.gameObject().GetComponent<ui::RectTransform>()->anchoredPosition = {
            0.f, -120.f * static_cast<float>(stage - 1)};
        lists[map]->emplace_back(&button.gameObject());
      }
      Button(panel, "Start", m, "StartStage");
      Button(panel, "Back", m, "BackStage");
    }
    GameObject& effects = Panel(canvas, "Effects", true);
    for (int i = 0; i < kMapCount; ++i)
      m.Level_Efc.emplace_back(&Panel(effects, "Efc" + std::to_string(i), true));
    for (int i = 0; i < 6; ++i)
      m.S1dollar.emplace_back(&Widget<ui::Text>(canvas, "Reward" + std::to_string(i)));

    GameObject& fuelPanel = Panel(canvas, "FuelPanel", false);
    m.fuelPanel = &fuelPanel;
    // The purchase component sits on the panel itself, and "Buy" targets it rather than `menu`.
    auto& buy = fuelPanel.AddComponent<OutOfFuel>();
    Button(fuelPanel, "Buy", buy, "FuelBuy");

    m.level_not_enough = &Panel(canvas, "LevelLow", false);
    GameObject& quit = Panel(canvas, "QuitPanel", false);
    m.QuitPanel = &quit;
    Button(quit, "Yes", m, "QuitGame");
    // Starts shown, unlike the fuel and quit panels. The "Rate" button hangs on the canvas, so
    // hiding this panel does not hide it.
    GameObject& rate = Panel(canvas, "RatePanel", true);
    m.ratePanel = &rate;
    Button(canvas, "Rate", m, "RateApp");
    m.rewButtons.emplace_back(&Button(canvas, "Instagram", m, "RewInstagram"));
    m.rewButtons.emplace_back(&Button(canvas, "Youtube", m, "RewYoutube"));
    Button(canvas, "Garage", m, "GarajaGit");
    Button(canvas, "OpenMap", m, "OpenMapScene");
    Button(canvas, "Buzz", m, "Vibrate");
    // Order matters: index 0 is the entry, shown at first, and index 1 the hidden screen.
    m.vspanel.emplace_back(&Panel(canvas, "VsEntry", true));
    m.vspanel.emplace_back(&Panel(canvas, "VsScreen", false));

    GameObject& controls = Panel(canvas, "Controls", true);
    // All four ticks start shown, so one found hidden was switched off after the build.
    for (int i = 0; i < 4; ++i)
      m.check.emplace_back(&Panel(controls, "Tick" + std::to_string(i), true));
    Button(controls, "Touch", m, "CheckTouchScreen");
    Button(controls, "Gyro", m, "CheckGyro");
    Button(controls, "Wheel", m, "CheckSteeringWheel");
    Button(controls, "Joystick", m, "CheckJoystick");
    Button(controls, "AmbientOn", m, "ppAmbienton");
    Button(controls, "AmbientOff", m, "ppAmbientoff");
    Button(controls, "BlurOn", m, "ppBlurOn");
    Button(controls, "BlurOff", m, "ppBlurOff");
    // Both orientation buttons call the same method; the argument tells them apart, 0 for portrait
    // and 1 for landscape.
    m.hbtn = &Button(controls, "Portrait", m, "LandScapeChange", Value(std::int64_t{0}));
    m.wbtn = &Button(controls, "Landscape", m, "LandScapeChange", Value(std::int64_t{1}));

    auto& name = Widget<ui::InputField>(canvas, "NameBox");
    name.onEndEdit.push_back({&m, "NameUpgrade", Value()});
    m.namebox = &name;
    auto& plate = Widget<ui::InputField>(canvas, "PlateBox");
    plate.onEndEdit.push_back({&m, "EnterPlate", Value()});
    m.plateinput = &plate;
    m.ssname = &Widget<ui::Text>(canvas, "ShownName");

    GameObject& drivers = s.CreateObject("Drivers");
    for (int i = 0; i < 4; ++i)
      m.character.emplace_back(&drivers.CreateChild("Driver" + std::to_string(i)));
    // Children are created without Panel here, so they are hidden in a separate pass.
    for (const Ref<GameObject>& driver : m.character) driver->SetActive(false);

    GameObject& vhk = s.CreateObject("VHK_Canvas");
    auto& spawner = vhk.AddComponent<kit::CarSpawner>();
    // The cars start hidden and are listed in name order, so vehicles[1] is "Car1".
    for (int i = 0; i < 3; ++i) {
      GameObject& car = vhk.CreateChild("Car" + std::to_string(i));
      car.SetActive(false);
      spawner.vehicles.emplace_back(&car);
    }
    m.VHK_Canvas = &vhk;
  }
};

}  // namespace tdk::test::mainmenu
