#pragma once
// The reward scene as its controller meets it, headless: four driver models, three light
// set-ups, a spawner with three car models, the name, headline, like and prize texts, the
// continue and menu buttons and the games-service component over the local provider.
// The menu and the map scenes are empty stand-ins, so a continue shows up as the scene
// that got loaded.

#include <string>
#include <vector>

#include "economy/WinController.h"
#include "platform/kit/kit.h"
#include "platform/sdk/games_service.h"
#include "services/GamesServiceController.h"
#include "state/leaderboard.h"
#include "state/map_table.h"
#include "tests/support/headless_world.h"

namespace tdk::test::win {

inline constexpr const char* kBoard = "board-level";

class WinWorld : public HeadlessWorld {
 protected:
  WinWorld() : HeadlessWorld("win") {
    settings.Set(std::string(kLevelLeaderboardSetting), kBoard);
    scenes.Add("Win", [this](Scene& s) { Build(s); });
    scenes.Add("MENU", [](Scene& s) { s.CreateObject("Menu"); });
    for (const MapInfo& map : kMaps)
      scenes.Add(std::string(map.scene), [](Scene& s) { s.CreateObject("Track"); });
    Career(1, 100.f, 0.f, 0, 3, 5);
  }

  /// The stored progress a won race leaves behind.
  void Career(int level, float maxExp, float exp, int map, int stage, int fuel) {
    store->Set(keys::currentLevel, level);
    store->Set(keys::maxExp, maxExp);
    store->Set(keys::currentExp, exp);
    store->Set(keys::currentmap, map);
    store->Set(keys::stage, stage);
    store->Set(keys::fuel, fuel);
  }
  /// Opens the reward scene with the games service registered, to the frame after its start.
  Engine& Open() {
    CreateEngine();
    engine->SetService<GamesService>(&games);
    engine->SetService<SocialPlatform>(&games);
    engine->LoadScene("Win");
    Frames(2);
    return *engine;
  }
  WinController& Win() const { return Get<WinController>("Win"); }
  /// Runs until the continue button shows, as a player waits for it.
  void WaitForContinue() {
    ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/Continue"); }, 200));
  }

  LocalGamesService games{nullptr, log};
  bool withLights = true;  // false: a scene authored without light set-ups

 private:
  void Build(Scene& s) {
    // The games service first, so that it has signed in when the controller reports.
    auto& service = s.CreateObject("Games").AddComponent<GamesServiceController>();
    GameObject& root = s.CreateObject("Win");
    auto& win = root.AddComponent<WinController>();
    win.gamesSvc = &service;
    GameObject& drivers = s.CreateObject("Drivers");
    for (int i = 0; i < 4; ++i) {
      GameObject& d = drivers.CreateChild("Driver" + std::to_string(i));
      d.SetActive(false);
      win.chr.emplace_back(&d);
    }
    GameObject& lights = s.CreateObject("Lights");
    for (int i = 0; withLights && i < 3; ++i) {
      GameObject& l = lights.CreateChild("Light" + std::to_string(i));
      l.SetActive(false);
      win.plights.emplace_back(&l);
    }
    GameObject& vhk = s.CreateObject("VHK_Canvas");
    auto& spawner = vhk.AddComponent<kit::CarSpawner>();
    GameObject& garage = vhk.CreateChild("Garage");
    for (int i = 0; i < 3; ++i)
      spawner.vehicles.emplace_back(&garage.CreateChild("Car" + std::to_string(i)));
    garage.SetActive(false);
    win.VHK_Canvas = &vhk;

    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    auto text = [&](const char* name) {
      return &canvas.CreateChild(name).AddComponent<ui::Text>();
    };
    win.winname = text("Name");
    win.subject = text("Subject");
    win.liketext = text("Likes");
    win.rewardDollar = text("Prize");
    auto button = [&](const char* name, const char* method) {
      GameObject& o = canvas.CreateChild(name);
      o.AddComponent<ui::Button>().onClick.push_back({&win, method, Value()});
      o.SetActive(false);
      return &o;
    };
    win.cntButton = button("Continue", "Continue");
    win.menuCntButton = button("Menu", "GoToMenu");
  }
};

}  // namespace tdk::test::win
