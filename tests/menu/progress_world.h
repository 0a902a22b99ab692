#pragma once
// The menu's progress display, headless: a "MENU" with the experience bar, the level texts,
// the unlock looks of five maps, the level-up panel with its pictures, and the balance with
// its three test controls; over a player store in a temporary folder seeded before the load.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "menu/ExpSystem.h"
#include "menu/profile.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/engine/ui.h"
#include "state/keys.h"

namespace tdk::test::progress {

/// Unlock looks by map, in the order the level-up pictures use.
inline constexpr const char* kMaps[] = {"NewYork", "Alberta", "Nuuk", "Sahara", "Salvador"};

class ProgressWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 30.f;

  ProgressWorld() {
    log.SetEcho(false);
    store = PlayerStore::Open(dir / kPlayerStoreFile, log);
    scenes.Add("MENU", [this](Scene& s) { BuildMenu(s); });
  }
  ~ProgressWorld() override {
    engine.reset();
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void Seed(float currentExp, float maxExp, int level, int menuLevel) {
    store->Set(keys::currentExp, currentExp);
    store->Set(keys::maxExp, maxExp);
    store->Set(keys::currentLevel, level);
    store->Set(keys::menuLevel, menuLevel);
  }
  /// Creates the engine, loads the menu and runs the frames that load and start it.
  void Start() {
    engine = std::make_unique<Engine>(log, scenes, EngineServices{store.get()});
    engine->LoadScene("MENU");
    engine->Frame(kFrame);
    engine->Frame(kFrame);
  }
  /// Loads the menu again, as on a return from a race, and starts it.
  void Reload() {
    ASSERT_TRUE(engine->LoadScene("MENU"));
    engine->Frame(kFrame);
    engine->Frame(kFrame);
  }
  void Seconds(float s) {
    for (float t = 0.f; t < s; t += kFrame) engine->Frame(kFrame);
  }
  GameObject& Object(std::string_view path) const {
    GameObject* o = engine->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& Get(std::string_view path) const {
    T* c = Object(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  bool Shown(std::string_view path) const { return Object(path).ActiveSelf(); }
  std::string Text(std::string_view path) const { return Get<ui::Text>(path).text; }
  bool PanelShown() const { return Shown("Canvas/LevelUp"); }
  /// Position of the level-up picture on show; -1 for none; -2 for more than one.
  int Picture() const {
    int shown = -1;
    for (int i = 0; i < 5; ++i) {
      if (!Shown("Canvas/LevelUp/Picture" + std::to_string(i))) continue;
      shown = shown == -1 ? i : -2;
    }
    return shown;
  }
  /// Maps showing their open look, as a bit per map; -1 when a map shows both or neither.
  int OpenMaps() const {
    int open = 0;
    for (int i = 0; i < 5; ++i) {
      const std::string map = std::string("Canvas/Maps/") + kMaps[i];
      const bool locked = Shown(map + "/Locked");
      const bool opened = Shown(map + "/Open");
      if (locked == opened) return -1;
      if (opened) open |= 1 << i;
    }
    return open;
  }
  /// Presses the button at `path` as the player would.
  void Press(std::string_view path) {
    auto& button = Get<ui::Button>(path);
    engine->ui().SetSelected(&button.gameObject());
    EXPECT_TRUE(button.Press()) << path;
  }

  std::filesystem::path dir = TempFolder();
  Log log;
  std::unique_ptr<PlayerStore> store;
  SceneRegistry scenes;
  bool withProfileDollar = true;  ///< the balance has its plain-digit money text
  std::unique_ptr<Engine> engine;

 private:
  static std::filesystem::path TempFolder() {
    static std::mt19937 rng(std::random_device{}());
    auto folder =
        std::filesystem::temp_directory_path() / ("tdk-progress-" + std::to_string(rng()));
    std::filesystem::create_directories(folder);
    return folder;
  }
  static GameObject& Child(GameObject& parent, std::string name, bool shown) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.SetLayer(GameObject::kUiLayer);
    o.SetActive(shown);
    return o;
  }
  static ui::Text& TextAt(GameObject& parent, std::string name) {
    return Child(parent, std::move(name), true).AddComponent<ui::Text>();
  }

  void BuildMenu(Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();

    GameObject& exp = Child(canvas, "Exp", true);
    auto& system = exp.AddComponent<ExpSystem>();
    system.bar = &Child(exp, "Bar", true).AddComponent<ui::Slider>();
    system.levelText = &TextAt(exp, "Level");
    GameObject& maps = Child(canvas, "Maps", true);
    std::vector<Ref<GameObject>>* looks[] = {&system.newyork_unl, &system.alberta_unl,
                                             &system.nuuk_unl, &system.sahara_unl,
                                             &system.salvador_unl};
    for (int i = 0; i < 5; ++i) {
      GameObject& map = Child(maps, kMaps[i], true);
      *looks[i] = {&Child(map, "Locked", true), &Child(map, "Open", false)};
    }
    GameObject& panel = Child(canvas, "LevelUp", false);
    system.levelUpPanel = &panel;
    system.levelUpText = &TextAt(panel, "Level");
    for (int i = 0; i < 5; ++i) {
      system.levelUpUnlockImage.push_back(&Child(panel, "Picture" + std::to_string(i), false));
    }

    GameObject& balance = Child(canvas, "Profile", true);
    auto& shown = balance.AddComponent<profile>();
    shown.dollarText = &TextAt(balance, "Dollar");
    shown.levelText = &TextAt(balance, "Level");
    shown.fuelText = &TextAt(balance, "Fuel");
    if (withProfileDollar) shown.profileDollarText = &TextAt(balance, "ProfileDollar");
    for (const char* op : {"FakeDollar", "FakeFuel", "FakeLevel"}) {
      GameObject& o = Child(balance, op, true);
      o.AddComponent<ui::Image>();
      o.AddComponent<ui::Button>().onClick.push_back({&shown, op, Value()});
    }
  }
};

}  // namespace tdk::test::progress
