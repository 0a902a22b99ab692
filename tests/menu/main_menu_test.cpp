// The main menu through its controls: map gates, stage panels, the race start, fuel, the
// one-time rewards, quitting and the menu's settings switches.

#include <string>
#include <vector>

#include "main_menu_world.h"

namespace tdk::test::mainmenu {
namespace {

using MainMenu = MainMenuWorld;

// The menu counts the maps in the opposite direction to the store. From menu index 5 down to 0
// they open at levels 0, 2, 3, 10, 20 and 30, and the cases include the level just below most of
// these steps.
TEST_F(MainMenu, LevelGatesOpenEachMapFromItsLevel) {
  // Menu map index 0 is Salvador, 5 Istanbul.
  struct Case {
    int level;
    std::vector<bool> open;  // by menu map index
  };
  const Case cases[] = {
      {0, {false, false, false, false, false, true}},
      {1, {false, false, false, false, false, true}},
      {2, {false, false, false, false, true, true}},
      {3, {false, false, false, true, true, true}},
      {9, {false, false, false, true, true, true}},
      {10, {false, false, true, true, true, true}},
      {20, {false, true, true, true, true, true}},
      {29, {false, true, true, true, true, true}},
      {30, {true, true, true, true, true, true}},
  };
  Start();
  for (const Case& c : cases) {
    store->Set(keys::currentLevel, c.level);
    for (int m = 0; m < kMapCount; ++m) {
      SCOPED_TRACE("level " + std::to_string(c.level) + ", menu map " + std::to_string(m));
      // A value no map has: if the gate refuses, it must still be there afterwards.
      store->Set(keys::currentmap, -1);
      Reload();
      OpenMap(m);
      // Turns the menu index into the stored one: menu 0 is map 5 and menu 5 is map 0.
      const int map = 5 - m;
      EXPECT_EQ(Shown(StagePanel(map)), c.open[m]);
      EXPECT_EQ(Shown("Canvas/LevelLow"), !c.open[m]);
      EXPECT_EQ(Shown("Canvas/MapPanel"), !c.open[m]);
      EXPECT_EQ(store->Get(keys::currentmap), c.open[m] ? map : -1);
      // Opening a map switches the field from the menu index to the map index. A refusal leaves
      // the menu index in place.
      EXPECT_EQ(Menu().currentmap, c.open[m] ? map : m);
      if (c.open[m]) {
        EXPECT_TRUE(Sent(kMaps[map].menu_event, static_cast<float>(map)));
      } else {
        // The refusal reports the menu index, while the opening event above reports the map index.
        EXPECT_TRUE(Sent("LevelNotEnough", static_cast<float>(m)));
      }
    }
  }
}

// A counter of won stages opens one stage more, up to the last: 7 opens 8 buttons, 19 opens 20,
// and 25 also opens 20.
TEST_F(MainMenu, StagePanelOpensStagesUpToTheCounter) {
  struct Case {
    int map;
    int counter;
    int usable;  // buttons made usable; the highlight sits on the last of them
    Color color;
  };
  const Case cases[] = {
      {0, 0, 1, {30, 100, 210, 255}},
      {0, 19, 20, {30, 100, 210, 255}},
      {4, 0, 1, {0, 0, 0, 255}},
      {5, 19, 20, {75, 0, 0, 255}},
      {2, 7, 8, {0, 160, 60, 255}},
      // A counter past the last stage, from a damaged store, opens all twenty and no more.
      {3, 25, 20, {0, 96, 160, 255}},
  };
  // Indexed by map, gives the number of the highlight object that belongs to it: map 0 uses Efc2.
  const int effectByMap[kMapCount] = {2, 1, 0, 4, 5, 3};
  // High enough to open every map, so the level gate plays no part here.
  store->Set(keys::currentLevel, 30);
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + ", counter " + std::to_string(c.counter));
    store->Set(kMaps[c.map].stage_counter, c.counter);
    Reload();
    const auto& content = Get<ui::RectTransform>(StagePanel(c.map) + "/List/Content");
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, 0.f);
    // The list is placed at load, before the panel opens, and moves by 120 for each won stage.
    // Counter 7 gives 1048.5 - 840 = 208.5. The counter is used as stored, so 25 gives -1951.5.
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 1048.5f - 120.f * static_cast<float>(c.counter));
    OpenMap(5 - c.map);
    for (int stage = 1; stage <= kStagesPerMap; ++stage) {
      const bool open = stage <= c.usable;
      EXPECT_EQ(Get<ui::Button>(StageButton(c.map, stage)).IsUsable(), open) << stage;
      EXPECT_EQ(Get<ui::Image>(StageButton(c.map, stage)).color, open ? c.color : kLocked) << stage;
    }
    const auto& effect =
        Get<ui::RectTransform>("Canvas/Effects/Efc" + std::to_string(effectByMap[c.map]));
    const auto& newest = Get<ui::RectTransform>(StageButton(c.map, c.usable));
    // Centres are compared in canvas space, because anchored positions are relative to each
    // object's own parent.
    EXPECT_FLOAT_EQ(effect.CanvasCenter().x, newest.CanvasCenter().x);
    EXPECT_FLOAT_EQ(effect.CanvasCenter().y, newest.CanvasCenter().y);
  }
}

// Level 20 is the lowest that opens menu map 1. Opening it turns the index into 5 - 1 = 4, and
// Back must turn 4 into 1 again, or the next choice would start from the wrong map.
TEST_F(MainMenu, SaharaTurnsIntoItsMapIndexAndBack) {
  store->Set(keys::currentLevel, 20);
  Start();
  EXPECT_EQ(Menu().currentmap, 5);
  OpenMap(1);
  EXPECT_EQ(store->Get(keys::currentmap), 4);
  EXPECT_TRUE(Shown(StagePanel(4)));
  EXPECT_TRUE(Sent("SaharaClick", 4.f));
  EXPECT_TRUE(TryPress(StagePanel(4) + "/Back"));
  EXPECT_EQ(Menu().currentmap, 1);
}

// Unlike the driver arrows of the character screen, these do not wrap: Next on 5 stays on 5 and
// Previous on 0 stays on 0.
TEST_F(MainMenu, MapArrowsStopAtTheEnds) {
  struct Case {
    int from;
    const char* arrow;
    int to;
  };
  const Case cases[] = {
      {5, "Next", 5},     {4, "Next", 5},     {0, "Next", 1},
      {0, "Previous", 0}, {1, "Previous", 0}, {5, "Previous", 4},
  };
  Start();
  for (const Case& c : cases) {
    // All cases share one running menu, so each first selects the map it starts from.
    ASSERT_TRUE(TryPress("Canvas/MapPanel/Girdi" + std::to_string(c.from)));
    ASSERT_TRUE(TryPress(std::string("Canvas/MapPanel/") + c.arrow));
    EXPECT_EQ(Menu().currentmap, c.to) << c.arrow << " from " << c.from;
  }
}

TEST_F(MainMenu, StageButtonStoresItsStageAndPreviewsTheReward) {
  // With 19 stages won all twenty buttons are usable, stage 20 among them.
  store->Set(keys::_istanbul, 19);
  Start();
  OpenMap(5);
  struct Case {
    int stage;
    const char* shown;
  };
  // The reward is 500 for each stage, written with thousands separators: stage 7 gives 3,500 and
  // stage 20 gives 10,000.
  for (const Case& c : {Case{7, "3,500"}, Case{1, "500"}, Case{20, "10,000"}}) {
    ASSERT_TRUE(TryPress(StageButton(0, c.stage)));
    EXPECT_EQ(store->Get(keys::stage), c.stage);
    EXPECT_TRUE(Sent("StageMapClick", static_cast<float>(c.stage)));
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(Get<ui::Text>("Canvas/Reward" + std::to_string(i)).text, c.shown) << c.stage;
  }
  // Written past the buttons, the last of which stored 20. With the texts emptied as well, the
  // 3,500 can only come from reading the store again.
  store->Set(keys::stage, 7);
  for (int i = 0; i < 6; ++i) Get<ui::Text>("Canvas/Reward" + std::to_string(i)).text.clear();
  ASSERT_TRUE(CallMethod(Menu(), "MapRewardInfo", {}).ok);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Get<ui::Text>("Canvas/Reward" + std::to_string(i)).text, "3,500");
}

TEST_F(MainMenu, StageButtonNameThatIsNoSmallNumber) {
  // A name that is not a number counts as stage 0; a huge one must not overflow the preview.
  struct Case {
    const char* name;
    int stage;
    const char* shown;
  };
  store->Set(keys::_istanbul, 19);
  Start();
  OpenMap(5);
  GameObject& button = Object(StageButton(0, 20));
  // The whole name must be a number, so "7a" counts as 0 and not 7, though blanks around it are
  // allowed: " 12 " gives 12 and 6,000. 4294968 times 500 is 2,147,484,000, just above the largest
  // 32-bit signed value of 2,147,483,647.
  for (const Case& c : {Case{"Lock", 0, "0"}, Case{"7a", 0, "0"}, Case{" 12 ", 12, "6,000"},
                        Case{"4294968", 4294968, "2,147,484,000"}}) {
    button.SetName(c.name);
    // The path contains the name, so it has to be asked for again after each renaming.
    ASSERT_TRUE(TryPress(button.Path()));
    EXPECT_EQ(store->Get(keys::stage), c.stage) << c.name;
    EXPECT_EQ(Get<ui::Text>("Canvas/Reward0").text, c.shown) << c.name;
  }
}

TEST_F(MainMenu, StartLoadsTheRaceOfTheOpenMapForOneFuelUnit) {
  for (const MapInfo& map : kMaps) {
    SCOPED_TRACE(std::string(map.scene));
    // Set for each map anew, because the race before it has spent fuel.
    store->Set(keys::currentLevel, 30);
    store->Set(keys::fuel, 3);
    Start();
    // OpenMap takes the menu index, so the map index is turned back.
    OpenMap(5 - map.index);
    ASSERT_TRUE(TryPress(StageButton(map.index, 1)));
    ASSERT_TRUE(TryPress(StagePanel(map.index) + "/Start"));
    // A second press before the load takes effect must not spend another unit.
    ASSERT_TRUE(TryPress(StagePanel(map.index) + "/Start"));
    Frames(1);
    EXPECT_EQ(SceneName(), map.scene);
    EXPECT_EQ(store->Get(keys::fuel), 2);
    EXPECT_EQ(store->Get(keys::currentmap), map.index);
    EXPECT_EQ(store->Get(keys::stage), 1);
  }
}

TEST_F(MainMenu, StartBeforeAnyStageIsChosenRacesTheNewestOpenStage) {
  struct Case {
    int stored, won, raced;
  };
  // A stored 0 means no stage is chosen, and the race takes the one after the last won, up to 20:
  // 6 won gives 7, 20 won gives 20. A stage already chosen is kept, as the 4 with 6 won.
  for (const Case c : {Case{0, 0, 1}, Case{0, 6, 7}, Case{0, 20, 20}, Case{4, 6, 4}}) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", won " << c.won);
    store->Set(keys::stage, c.stored);
    store->Set(keys::_istanbul, c.won);
    store->Set(keys::fuel, 1);
    Start();
    OpenMap(5);
    ASSERT_TRUE(TryPress(StagePanel(0) + "/Start"));
    Frames(1);
    EXPECT_EQ(SceneName(), "ISTANBUL");
    EXPECT_EQ(store->Get(keys::stage), c.raced);
  }
}

// A fresh store holds no fuel. The press is accepted but shows the fuel panel instead of loading,
// and takes nothing.
TEST_F(MainMenu, StartWithAnEmptyTankOffersFuelInstead) {
  Start();
  OpenMap(5);
  ASSERT_TRUE(TryPress(StagePanel(0) + "/Start"));
  Frames(1);
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_TRUE(Shown("Canvas/FuelPanel"));
  EXPECT_EQ(store->Get(keys::fuel), 0);
}

TEST_F(MainMenu, OpenMapSceneAlwaysLoadsIstanbul) {
  store->Set(keys::currentLevel, 30);
  store->Set(keys::fuel, 1);
  Start();
  // Opens map 5 first, so the test can tell that this button ignores the open map. It still costs
  // one unit of fuel.
  OpenMap(0);
  ASSERT_TRUE(TryPress("Canvas/OpenMap"));
  Frames(1);
  EXPECT_EQ(SceneName(), "ISTANBUL");
  EXPECT_EQ(store->Get(keys::fuel), 0);
}

TEST_F(MainMenu, FuelUseHasNoFloor) {
  Start();
  // The operation subtracts without a check, 0 to -1, in the store and in the field alike. Whoever
  // calls it has to look at the fuel first.
  ASSERT_TRUE(CallMethod(Menu(), "FuelUse", {}).ok);
  EXPECT_EQ(store->Get(keys::fuel), -1);
  EXPECT_EQ(Menu().fuel, -1);
}

TEST_F(MainMenu, FuelPurchaseNeedsTenThousand) {
  struct Case {
    int dollars;
    int dollarsAfter;
    int fuelAfter;
    bool panelAfter;
  };
  // The two sides of the price: 9,999 buys nothing and leaves the panel open, while exactly 10,000
  // buys one unit and closes it.
  for (const Case& c : {Case{9999, 9999, 0, true}, Case{10000, 0, 1, false}}) {
    SCOPED_TRACE(c.dollars);
    store->Set(keys::dollar, c.dollars);
    store->Set(keys::fuel, 0);
    Start();
    // With the tank at 0 this opens the panel, which the purchase needs.
    ASSERT_TRUE(CallMethod(Menu(), "FuelControl", {}).ok);
    ASSERT_TRUE(Shown("Canvas/FuelPanel"));
    Frames(1);  // the panel's component starts
    ASSERT_TRUE(TryPress("Canvas/FuelPanel/Buy"));
    EXPECT_EQ(store->Get(keys::dollar), c.dollarsAfter);
    EXPECT_EQ(store->Get(keys::fuel), c.fuelAfter);
    EXPECT_EQ(Shown("Canvas/FuelPanel"), c.panelAfter);
  }
}

TEST_F(MainMenu, VersusEntryNeedsFuel) {
  struct Case {
    int fuel;
    bool fuelPanel;
    bool versusScreen;
  };
  // A negative count is treated like an empty tank, which matters because using fuel can take it
  // below 0.
  for (const Case& c : {Case{0, true, false}, Case{-1, true, false}, Case{2, false, true}}) {
    SCOPED_TRACE(c.fuel);
    Start();
    store->Set(keys::fuel, c.fuel);  // changed after the start: the check reads the store
    ASSERT_TRUE(CallMethod(Menu(), "FuelControlVS", {}).ok);
    EXPECT_EQ(Menu().fuel, c.fuel);
    EXPECT_EQ(Shown("Canvas/FuelPanel"), c.fuelPanel);
    // The entry and the versus screen change places, so just one of them is shown.
    EXPECT_EQ(Shown("Canvas/VsEntry"), !c.versusScreen);
    EXPECT_EQ(Shown("Canvas/VsScreen"), c.versusScreen);
  }
}

TEST_F(MainMenu, FollowRewardsPayOnce) {
  struct Case {
    const char* button;
    const StoreKey<int32_t>& flag;
    const char* event;
    const char* page;
  };
  const Case cases[] = {{"Canvas/Instagram", keys::rewinsta, "InstagramFollow", kInstagram},
                        {"Canvas/Youtube", keys::rewyoutube, "YoutubeSubscribe", kYoutube}};
  store->Set(keys::dollar, 500);
  Start();
  // Runs on through both rewards: 500, then 10,500, then 20,500.
  int expected = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(TryPress(c.button));
    expected += 10000;
    EXPECT_EQ(store->Get(keys::dollar), expected);
    EXPECT_EQ(store->Get(c.flag), 1);
    // The event carries the new balance, not the amount of the reward.
    EXPECT_TRUE(Sent(c.event, static_cast<float>(expected)));
    EXPECT_FALSE(Get<ui::Button>(c.button).IsUsable());
    // Pressed again from outside (the button is off): only the page opens.
    const std::string op =
        std::string(c.event) == "InstagramFollow" ? "RewInstagram" : "RewYoutube";
    ASSERT_TRUE(CallMethod(Menu(), op, {}).ok);
    EXPECT_EQ(store->Get(keys::dollar), expected);
    const auto& urls = engine->application().OpenedUrls();
    // One page from the press and one from the direct call: the page opens both times although the
    // money is paid once.
    ASSERT_GE(urls.size(), 2u);
    EXPECT_EQ(urls[urls.size() - 1], c.page);
    EXPECT_EQ(urls[urls.size() - 2], c.page);
  }
  // The buttons must stay off after a reload, which only the stored flags can bring about.
  Reload();
  EXPECT_FALSE(Get<ui::Button>("Canvas/Instagram").IsUsable());
  EXPECT_FALSE(Get<ui::Button>("Canvas/Youtube").IsUsable());
  // A flag other than 0 and 1 does nothing at all.
  store->Set(keys::rewinsta, 2);
  Reload();
  const std::size_t opened = engine->application().OpenedUrls().size();
  ASSERT_TRUE(CallMethod(Menu(), "RewInstagram", {}).ok);
  EXPECT_EQ(engine->application().OpenedUrls().size(), opened);
  EXPECT_EQ(store->Get(keys::dollar), expected);
}

// One press has to do four things: store the flag, send the event, close the panel and open the
// page.
TEST_F(MainMenu, RateStoresTheFlagAndOpensTheStorePage) {
  Start();
  ASSERT_TRUE(TryPress("Canvas/Rate"));
  EXPECT_EQ(store->Get(keys::rateint), 1);
  EXPECT_TRUE(Sent("Rate", 1.f));
  EXPECT_FALSE(Shown("Canvas/RatePanel"));
  ASSERT_FALSE(engine->application().OpenedUrls().empty());
  EXPECT_EQ(engine->application().OpenedUrls().back(), kStore);
}

TEST_F(MainMenu, HeldEscapeShowsTheQuitPanel) {
  Start();
  // Frames without the key come first, to show that the panel does not open by itself.
  Frames(3);
  EXPECT_FALSE(Shown("Canvas/QuitPanel"));
  // The key is set once and stays down over the frames that follow.
  engine->input().SetKey(kBackKey, true);
  Frames(2);
  EXPECT_TRUE(Shown("Canvas/QuitPanel"));
  ASSERT_TRUE(TryPress("Canvas/Buzz"));
  EXPECT_EQ(engine->application().Vibrations(), std::vector<int>{100});
  ASSERT_TRUE(TryPress("Canvas/QuitPanel/Yes"));
  EXPECT_TRUE(engine->application().QuitRequested());
}

TEST_F(MainMenu, StartUpShowsTheStoredPlayer) {
  store->Set(keys::name, std::string_view("Duke"));
  store->Set(keys::plk, std::string_view("34 TD 34"));
  store->Set(keys::selectCar, 2);
  Start();
  EXPECT_EQ(engine->screen().vSyncCount, 0);
  EXPECT_EQ(engine->screen().targetFrameRate, 30);
  EXPECT_EQ(engine->screen().orientation, ScreenOrientation::Portrait);
  EXPECT_EQ(Get<ui::InputField>("Canvas/NameBox").text, "Duke");
  EXPECT_EQ(Get<ui::Text>("Canvas/ShownName").text, "Duke");
  EXPECT_EQ(Get<ui::InputField>("Canvas/PlateBox").text, "34 TD 34");
  GameObject* car = engine->FindWithTag("PlayerCar");
  ASSERT_NE(car, nullptr);
  // The suffix is the mark of an instance made from a prefab, here the car with the stored index
  // 2.
  EXPECT_EQ(car->Name(), "Car2(Clone)");

  // Submitting a box stores its text at once, with no reload or further button.
  Get<ui::InputField>("Canvas/NameBox").TypeAndSubmit("Tarvix");
  Get<ui::InputField>("Canvas/PlateBox").TypeAndSubmit("06 AB 06");
  EXPECT_EQ(store->Get(keys::name), "Tarvix");
  EXPECT_EQ(store->Get(keys::plk), "06 AB 06");
  EXPECT_TRUE(Sent("EnterPlate", 1.f));
}

TEST_F(MainMenu, DriverModelFollowsTheStoredIndexWithinTheList) {
  struct Case {
    int charint;
    int shown;  // -1: none
  };
  // An index outside 0 to 3 shows no driver at all here, whereas the character screen falls back
  // to the first.
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{4, -1}, Case{-1, -1}, Case{1000, -1}}) {
    SCOPED_TRACE(c.charint);
    store->Set(keys::charint, c.charint);
    Start();
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Object("Drivers/Driver" + std::to_string(i)).ActiveSelf(), i == c.shown) << i;
  }
}

TEST_F(MainMenu, ControlSchemeTicksOneMark) {
  struct Case {
    const char* button;
    int code;
  };
  store->Set(keys::checkint, 2);
  Start();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown("Canvas/Controls/Tick" + std::to_string(i)), i == 2);
  // The code is also the number of the tick mark: touch 0, gyro 1, wheel 2, joystick 3.
  for (const Case& c : {Case{"Joystick", 3}, Case{"Touch", 0}, Case{"Gyro", 1}, Case{"Wheel", 2}}) {
    ASSERT_TRUE(TryPress(std::string("Canvas/Controls/") + c.button));
    EXPECT_EQ(store->Get(keys::checkint), c.code);
    // The code is part of the event's name and no value goes with it.
    EXPECT_TRUE(Sent("CheckControl :" + std::to_string(c.code), std::nullopt));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Shown("Canvas/Controls/Tick" + std::to_string(i)), i == c.code) << c.button;
  }
  // Choosing a scheme in this menu leaves this other key untouched.
  EXPECT_EQ(store->Get(keys::chosecontrol), 0);
  // A scheme the list has no mark for hides them all.
  store->Set(keys::checkint, 7);
  Reload();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown("Canvas/Controls/Tick" + std::to_string(i)));
}

TEST_F(MainMenu, EffectSwitchesStoreTheirKeys) {
  struct Case {
    const char* button;
    int ambient;
    int blur;
  };
  Start();
  // The rows build on each other within one start. Each gives both keys after its press, so BlurOn
  // expects ambient still at 1 from the row before, and reordering them breaks the test.
  for (const Case& c : {Case{"AmbientOn", 1, 0}, Case{"BlurOn", 1, 1}, Case{"AmbientOff", 0, 1},
                        Case{"BlurOff", 0, 0}}) {
    ASSERT_TRUE(TryPress(std::string("Canvas/Controls/") + c.button));
    EXPECT_EQ(store->Get(keys::ppeffectAmbient), c.ambient) << c.button;
    EXPECT_EQ(store->Get(keys::ppeffectBlur), c.blur) << c.button;
  }
}

TEST_F(MainMenu, OrientationButtonsColourTheChoice) {
  const Color active{0, 140, 255, 255};
  const Color idleAtStart{0, 0, 0, 255};
  // The button not chosen has two colours: black when the menu starts, and this one after a press
  // has changed the choice.
  const Color idleAfterChange{0, 0, 40, 255};
  store->Set(keys::landscapemode, 1);
  Start();
  EXPECT_EQ(Get<ui::Image>("Canvas/Controls/Portrait").color, idleAtStart);
  EXPECT_EQ(Get<ui::Image>("Canvas/Controls/Landscape").color, active);

  ASSERT_TRUE(TryPress("Canvas/Controls/Portrait"));
  EXPECT_EQ(store->Get(keys::landscapemode), 0);
  EXPECT_EQ(Get<ui::Image>("Canvas/Controls/Portrait").color, active);
  EXPECT_EQ(Get<ui::Image>("Canvas/Controls/Landscape").color, idleAfterChange);
  EXPECT_TRUE(Sent("PortraidModeOn", 0.f));

  ASSERT_TRUE(TryPress("Canvas/Controls/Landscape"));
  EXPECT_EQ(store->Get(keys::landscapemode), 1);
  EXPECT_EQ(Get<ui::Image>("Canvas/Controls/Portrait").color, idleAfterChange);
  EXPECT_EQ(Get<ui::Image>("Canvas/Controls/Landscape").color, active);
  EXPECT_TRUE(Sent("LandscapeModeOn", 1.f));

  // The reload colours the buttons from the store again, so the idle one returns to its black of
  // the start.
  Reload();
  EXPECT_EQ(Get<ui::Image>("Canvas/Controls/Portrait").color, idleAtStart);
  store->Set(keys::landscapemode, 0);
  Reload();
  EXPECT_EQ(Get<ui::Image>("Canvas/Controls/Portrait").color, active);
  EXPECT_EQ(Get<ui::Image>("Canvas/Controls/Landscape").color, idleAtStart);
}

TEST_F(MainMenu, GarageButtonLoadsTheGarage) {
  Start();
  ASSERT_TRUE(TryPress("Canvas/Garage"));
  Frames(1);
  EXPECT_TRUE(SameName(SceneName(), "garage"));
  // The event log outlives the menu scene, so the press can still be found after the garage has
  // loaded.
  EXPECT_TRUE(Sent("Garage_Click", 1.f));
}

}  // namespace
}  // namespace tdk::test::mainmenu
