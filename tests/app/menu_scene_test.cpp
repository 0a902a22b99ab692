// The real main menu as the build assembles it: starting a stage on each map, the back key,
// a tap on the car, the language and sound settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menu/CarEffectObj.h"
#include "platform/engine/ui.h"
#include "state/keys.h"
#include "state/map_table.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class MenuScene : public GameWorld {
 protected:
  MenuScene() : GameWorld("menu-scene", 3) {}
  /// Loads the menu and runs the frames of its start.
  void Open() {
    ASSERT_TRUE(game_.engine.LoadScene("MENU"));
    Frames(3);
  }
  std::string Text(const std::string& path) { return Object(path).GetComponent<ui::Text>()->text; }
  PlayerStore& Store() { return *game_.store; }
};

TEST_F(MenuScene, TheStartControlOfEachMapSpendsFuelAndLoadsThatMapsRace) {
  for (const MapInfo& map : kMaps) {
    SCOPED_TRACE(std::string(map.scene));
    Store().Set(keys::currentLevel, 30);
    Store().Set(keys::fuel, 3);
    Open();
    const int menuIndex = kMapCount - 1 - map.index;
    ASSERT_TRUE(Press("Canvas/Home/Race"));
    ASSERT_TRUE(Press("Canvas/MapPanel/Girdi" + std::to_string(menuIndex)));
    ASSERT_TRUE(Press("Canvas/MapPanel/Continue"));
    const std::string panel = "Canvas/Stages" + std::to_string(map.index);
    ASSERT_TRUE(Object(panel).ActiveInHierarchy());
    EXPECT_FALSE(Press(panel + "/List/Content/2"));  // still locked
    ASSERT_TRUE(Press(panel + "/List/Content/1"));
    EXPECT_EQ(Text(panel + "/Reward"), "500");
    ASSERT_TRUE(Press(panel + "/Start"));
    Frames(1);
    EXPECT_EQ(game_.engine.ActiveScene()->Name(), map.scene);
    EXPECT_EQ(Store().Get(keys::fuel), 2);
    EXPECT_EQ(Store().Get(keys::currentmap), map.index);
    EXPECT_EQ(Store().Get(keys::stage), 1);
  }
}

TEST_F(MenuScene, EachStageListOpensAtTheNextStageToWin) {
  for (const int won : {0, 5, 19}) {
    for (const MapInfo& map : kMaps) Store().Set(map.stage_counter, won);
    Open();
    // What greets the player on arrival waits for a close; here it stands aside.
    for (const char* popup : {"FirstLoginPanel", "FuelRewardPanel", "RatePanel"})
      Object(std::string("Canvas/") + popup).SetActive(false);
    for (const MapInfo& map : kMaps) {
      const std::string panel = "Canvas/Stages" + std::to_string(map.index);
      Object(panel).SetActive(true);
      const Screen& screen = game_.engine.screen();
      const Rect list = *ui::ScreenRect(Object(panel + "/List"), screen);
      const std::string next = panel + "/List/Content/" + std::to_string(won + 1);
      const Rect row = *ui::ScreenRect(Object(next), screen);
      EXPECT_TRUE(list.Contains({row.x, row.y}) && list.Contains({row.Right(), row.Top()}))
          << next << " lies wholly in the list's view, " << won << " won";
      const GameObject* hit = game_.engine.ui().Raycast(game_.engine, row.Center());
      EXPECT_EQ(hit != nullptr ? hit->Path() : "nothing", next) << "a tap there reaches it";
      Object(panel).SetActive(false);
    }
  }
}

TEST_F(MenuScene, ALowLevelOrAnEmptyTankKeepsThePlayerInTheMenu) {
  Store().Set(keys::currentLevel, 1);
  Store().Set(keys::fuel, 0);
  Open();
  ASSERT_TRUE(Press("Canvas/Home/Race"));
  ASSERT_TRUE(Press("Canvas/MapPanel/Girdi4"));  // New York needs level 2
  ASSERT_TRUE(Press("Canvas/MapPanel/Continue"));
  EXPECT_TRUE(Object("Canvas/LevelNotEnough").ActiveInHierarchy());
  ASSERT_TRUE(Press("Canvas/MapPanel/Girdi5"));
  ASSERT_TRUE(Press("Canvas/MapPanel/Continue"));
  ASSERT_TRUE(Press("Canvas/Stages0/List/Content/1"));
  ASSERT_TRUE(Press("Canvas/Stages0/Start"));
  Frames(1);
  EXPECT_EQ(game_.engine.ActiveScene()->Name(), "MENU");
  EXPECT_TRUE(Object("Canvas/OutOfFuel").ActiveInHierarchy());
  EXPECT_EQ(Store().Get(keys::fuel), 0);
}

TEST_F(MenuScene, HoldingBackShowsTheQuitPanel) {
  Open();
  EXPECT_FALSE(Object("Canvas/QuitPanel").ActiveSelf());
  game_.engine.input().SetKey(kBackKey, true);
  Frames(1);
  EXPECT_TRUE(Object("Canvas/QuitPanel").ActiveSelf());
  game_.engine.input().SetKey(kBackKey, false);
  ASSERT_TRUE(Press("Canvas/QuitPanel/Stay"));
  EXPECT_FALSE(Object("Canvas/QuitPanel").ActiveSelf());
}

TEST_F(MenuScene, ATapOnTheCarSwitchesItsEffectsTogether) {
  Store().Set(keys::firstlogin_menu, 1);  // no greeting over the car
  Open();
  const Screen& screen = game_.engine.screen();
  auto tap = [&](Vec2 at) {
    game_.engine.input().QueueTouch(0, at, TouchPhase::Began);
    Frames(1);
    game_.engine.input().QueueTouch(0, at, TouchPhase::Ended);
    Frames(1);
  };
  auto& neon = *Object("Canvas/Settings/CarEffects/Neon").GetComponent<ui::Toggle>();
  auto& smoke = *Object("Canvas/Settings/CarEffects/Smoke").GetComponent<ui::Toggle>();
  const Vec2 car{static_cast<float>(screen.width) / 2.f, static_cast<float>(screen.height) / 2.f};
  tap(car);
  EXPECT_TRUE(neon.isOn);
  EXPECT_TRUE(smoke.isOn);
  tap({4.f, 4.f});  // beside the car: nothing
  EXPECT_TRUE(neon.isOn);
  tap(car);
  EXPECT_FALSE(neon.isOn);
  EXPECT_FALSE(smoke.isOn);
}

TEST_F(MenuScene, ALanguageButtonTranslatesTheSettingsAndIsStored) {
  Open();
  ASSERT_TRUE(Press("Canvas/Home/Settings"));
  Frames(30);  // the language tables finish loading
  EXPECT_EQ(Text("Canvas/Settings/Title"), "SETTINGS");
  ASSERT_TRUE(Press("Canvas/Settings/Languages/tr"));
  Frames(2);
  EXPECT_EQ(Text("Canvas/Settings/Title"), "AYARLAR");
  EXPECT_EQ(Store().Get(keys::LocaleKey), 1);
  EXPECT_EQ(Store().Get(keys::lin), 1);
}

// Both live in the settings panel, which is closed when the menu starts.
TEST_F(MenuScene, EveryStartOfTheMenuAppliesTheStoredPresetAndLanguage) {
  Store().Set(keys::SetRes, 1);  // VGA: 540 wide, both effects off
  Store().Set(keys::ppeffectAmbient, 1);
  Store().Set(keys::ppeffectBlur, 1);
  Store().Set(keys::lin, 1);
  Store().Set(keys::LocaleKey, 2);
  game_.engine.screen().SetResolution(1080, 2400, false);
  Open();
  Frames(30);  // the language tables finish loading
  ASSERT_FALSE(Object("Canvas/Settings").ActiveSelf());
  const Screen& screen = game_.engine.screen();
  EXPECT_EQ(screen.width, 540);
  EXPECT_EQ(screen.height, 1200);
  EXPECT_TRUE(screen.fullScreen);
  EXPECT_EQ(Store().Get(keys::ppeffectAmbient), 0);
  EXPECT_EQ(Store().Get(keys::ppeffectBlur), 0);
  EXPECT_EQ(game_.localization.SelectedLocale(), 2);
  EXPECT_EQ(Text("Canvas/Home/Race/Label"), "Rennen");
  ASSERT_TRUE(Press("Canvas/Home/Settings"));
  Frames(1);
  EXPECT_EQ(Text("Canvas/Settings/Title"), "EINSTELLUNGEN");
}

// Arrival in the menu opens its popups one at a time, the greeting and the day's gift first;
// the rating offer never comes on the first visit, even to a player who has raced.
TEST_F(MenuScene, PopupsShowOneAtATimeAndTheFirstVisitOffersNoRating) {
  const std::vector<std::string> popups = {"Canvas/FirstLoginPanel", "Canvas/FuelRewardPanel",
                                           "Canvas/WheelPanel", "Canvas/LevelUp",
                                           "Canvas/RatePanel"};
  auto shown = [&] {
    std::vector<std::string> on;
    for (const std::string& p : popups)
      if (Object(p).ActiveInHierarchy()) on.push_back(p);
    return on;
  };
  // Closes what shows, frame by frame, until nothing is left: the order they showed in.
  auto closeAll = [&] {
    std::vector<std::string> order;
    for (std::vector<std::string> on = shown(); !on.empty() && order.size() < popups.size();
         on = shown()) {
      EXPECT_EQ(on.size(), 1u) << on.front() << " and " << on.back() << " at once";
      order.push_back(on.front());
      EXPECT_TRUE(Press(on.front() + (on.front() == "Canvas/RatePanel" ? "/Later" : "/Close")));
      Frames(1);
    }
    return order;
  };
  Store().Set(keys::_istanbul, 1);  // raced: only the first visit keeps the offer away
  for (int visit = 0; visit < 24; ++visit) {
    SCOPED_TRACE(visit);
    Store().Set(keys::firstlogin_menu, 0);
    Store().Set(keys::currentLevel, 2);  // a level-up to show as well
    Store().Set(keys::menuLevel, 1);
    Open();
    Frames(40);  // the level-up panel opens a second in
    const std::vector<std::string> expected = {"Canvas/FirstLoginPanel", "Canvas/FuelRewardPanel",
                                               "Canvas/LevelUp"};
    EXPECT_EQ(closeAll(), expected);
  }
  int offers = 0;
  Store().Set(keys::firstlogin_menu, 1);
  for (int visit = 0; visit < 24; ++visit) {
    Open();
    for (const std::string& p : closeAll()) offers += p == "Canvas/RatePanel" ? 1 : 0;
  }
  EXPECT_GT(offers, 0) << "later visits still offer it";
}

TEST_F(MenuScene, TheSoundPanelDrivesTheMixerAndStoresItsSlidersWhenClosed) {
  Open();
  ASSERT_TRUE(Press("Canvas/Home/Settings"));
  ASSERT_TRUE(Press("Canvas/Settings/Sound"));
  Frames(2);
  auto& music = *Object("Canvas/SoundPanel/Music").GetComponent<ui::Slider>();
  EXPECT_EQ(music.value, 1.f);
  music.SetValue(0.5f);
  float db = 0.f;
  ASSERT_TRUE(game_.engine.mixer().GetFloat("MusicVolume", db));
  EXPECT_NEAR(db, -6.0206f, 1e-3f);
  music.SetValue(0.f);  // the slider's floor: still a finite level
  ASSERT_TRUE(game_.engine.mixer().GetFloat("MusicVolume", db));
  EXPECT_NEAR(db, -80.f, 1e-3f);
  ASSERT_TRUE(Press("Canvas/SoundPanel/Close"));
  EXPECT_FLOAT_EQ(Store().Get(keys::musicVolume), 0.0001f);
  EXPECT_FLOAT_EQ(Store().Get(keys::sfxVolume), 1.f);
}

TEST_F(MenuScene, APanelOpenedFromTheSettingsShowsOverThemAndTakesTheTap) {
  Store().Set(keys::firstlogin_menu, 1);  // no greeting over the menu
  Open();
  const struct {
    const char* opener;
    const char* panel;
    const char* control;  // on the panel, where the settings' own controls lie under it
  } cases[] = {
      {"Canvas/Settings/Sound", "Canvas/SoundPanel", "Canvas/SoundPanel/Close"},
      {"Canvas/Settings/RateUs", "Canvas/RatePanel", "Canvas/RatePanel/Later"},
  };
  const Screen& screen = game_.engine.screen();
  const float scale =
      Object("Canvas").GetComponent<ui::Canvas>()->Scale(screen.width, screen.height);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    ASSERT_TRUE(Press("Canvas/Home/Settings"));
    ASSERT_TRUE(Press(c.opener));
    Frames(1);
    const Vec2 centre = Object(c.control).GetComponent<ui::RectTransform>()->CanvasCenter();
    const Vec2 at{static_cast<float>(screen.width) / 2.f + centre.x * scale,
                  static_cast<float>(screen.height) / 2.f + centre.y * scale};
    EXPECT_EQ(game_.engine.ui().Raycast(game_.engine, at), &Object(c.control));
    game_.engine.input().QueueTouch(0, at, TouchPhase::Began);
    Frames(1);
    game_.engine.input().QueueTouch(0, at, TouchPhase::Ended);
    Frames(1);
    EXPECT_FALSE(Object(c.panel).ActiveSelf()) << "its control took the tap";
    EXPECT_TRUE(Object("Canvas/Settings").ActiveSelf());
    ASSERT_TRUE(Press("Canvas/Settings/Close"));
  }
}

}  // namespace
}  // namespace tdk::test
