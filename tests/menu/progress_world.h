#pragma once
// The menu's progress display, headless: a "MENU" with the experience bar, the level texts,
// the unlock looks of five maps, the level-up panel with its pictures, and the balance with
// its three test controls; over a player store in a temporary folder seeded before the load.

#include <string>

#include "../support/headless_world.h"
#include "menu/ExpSystem.h"
#include "menu/profile.h"

namespace tdk::test::progress {

/// Unlock looks by map, in the order the level-up pictures use.
inline constexpr const char* kMaps[] = {"NewYork", "Alberta", "Nuuk", "Sahara", "Salvador"};

class ProgressWorld : public HeadlessWorld {
 protected:
  ProgressWorld() : HeadlessWorld("progress") {
    scenes.Add("MENU", [this](Scene& s) { BuildMenu(s); });
  }

  void Seed(float currentExp, float maxExp, int level, int menuLevel) {
    store->Set(keys::currentExp, currentExp);
    store->Set(keys::maxExp, maxExp);
    store->Set(keys::currentLevel, level);
    store->Set(keys::menuLevel, menuLevel);
  }
  /// Creates the engine, loads the menu and runs the frames that load and start it.
  void Start() { HeadlessWorld::Start("MENU", 2); }
  /// Loads the menu again, as on a return from a race, and starts it.
  void Reload() {
    ASSERT_TRUE(engine->LoadScene("MENU"));
    Frames(2);
  }
  void Seconds(float s) {
    for (float t = 0.f; t < s; t += kFrame) engine->Frame(kFrame);
  }
  /// Shown by its own flag: a picture counts as shown inside a hidden panel.
  bool Shown(std::string_view path) const { return Object(path).ActiveSelf(); }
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

  bool withProfileDollar = true;  ///< the balance has its plain-digit money text

 private:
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
