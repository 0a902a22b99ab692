#pragma once
// The versus mode in a menu of its own: the menu's fuel gate and fuel purchase, the daily
// reward's connectivity flag, the versus panel as the build assembles it, and stand-ins for
// the six race scenes and the arena.

#include <string>
#include <string_view>

#include "content/assembly.h"
#include "content/daily_reward_panel.h"
#include "content/versus_panel.h"
#include "menu/OutOfFuel.h"
#include "state/map_table.h"
#include "tests/support/headless_world.h"

namespace tdk::test {

class VersusWorld : public HeadlessWorld {
 protected:
  /// A build without the race scene `missing` (none when empty).
  explicit VersusWorld(std::string_view missing = "") : HeadlessWorld("versus") {
    scenes.Add("MENU", [](Scene& s) {
      auto& m = s.CreateObject("Menu").AddComponent<menu>();
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.SetLayer(GameObject::kUiLayer);
      canvas.AddComponent<ui::Canvas>();
      GameObject& home = UiChild(canvas, "Home", {0.f, 0.f}, {720.f, 400.f});
      GameObject& fuel = UiChild(canvas, "OutOfFuel", {0.f, 0.f}, {600.f, 500.f});
      UiButton(fuel, "FuelBuy", {0.f, 0.f}, fuel.AddComponent<OutOfFuel>(), "FuelBuy");
      fuel.SetActive(false);
      Assign(m, "fuelPanel", Value(&fuel));
      GameObject& entry = UiChild(canvas, "VsEntry", {0.f, 0.f}, {640.f, 600.f});
      entry.SetActive(false);
      GameObject& versus = UiChild(canvas, "Versus", {0.f, 0.f}, {720.f, 1280.f});
      ClickShows(UiButton(versus, "Close", {0.f, -560.f}), versus, false);
      versus.SetActive(false);
      Assign(m, "vspanel", ObjectList({&entry, &versus}));
      BuildVersusPanel(canvas, home, m, BuildDailyRewardPanel(canvas), entry, versus);
    });
    for (const MapInfo& map : kMaps) {
      if (map.scene != missing)
        scenes.Add(std::string(map.scene), [](Scene& s) { s.CreateObject("Track"); });
    }
    scenes.Add("ARENA", [](Scene& s) { s.CreateObject("Arena"); });
  }

  /// A player of `level` with `fuel` units opens the menu.
  void Open(int level, int fuel, std::uint32_t seed = 1) {
    store->Set(keys::currentLevel, level);
    store->Set(keys::fuel, fuel);
    store->Set(keys::firstlogin_menu, 1);
    store->Set(keys::PlayDateOld, "2024-01-01");  // no daily fuel gift while the mode runs
    CreateEngine();
    engine->random().Seed(seed);
    engine->LoadScene("MENU");
    Frames(2);
  }
  /// Sets the daily reward's verdict of its last probe (the fixture has no network, so the
  /// probe's own verdict comes every twenty frames).
  void Connectivity(bool reached) { Get<DailyReward>("Canvas/DailyReward").connection = reached; }
  /// Presses the versus button with the network reachable.
  void Search() {
    Connectivity(true);
    Press("Canvas/Home/Versus");
  }
  vsController& Vs() const { return Get<vsController>("Canvas/VsMode"); }
  bool Revealed() const { return !Text("Canvas/Versus/Rival/Name").empty(); }
  /// Runs the search out (at most 10 s and a frame).
  bool RunToReveal() {
    return RunUntil([&] { return Revealed(); }, 310);
  }
  bool RunToCountdown() {
    return RunUntil([&] { return Vs().cntbool; }, 400);
  }
  bool RunToRace() {
    return RunUntil([&] { return SceneName() != "MENU"; }, 600);
  }
};

}  // namespace tdk::test
