// Rewarded adverts through the screens that offer them: what a watched advert pays in the
// menu by the panel open, a restart elsewhere, nothing for an advert closed early, the load
// log lines, and rewards arriving after the scene is gone.

#include <string>

#include "tests/economy/menu_rewards_world.h"

namespace tdk::test {
namespace {

// Each test opens a scene, waits for a loaded advert, presses a button that shows it and compares
// the store, panels and analytics with what that place should pay. The menu decides by its panels:
// an open fuel panel gives one fuel, otherwise an open watch panel gives 5000 dollars, and with
// neither the wheel spins. Finish ends the show in one of two ways, so the same steps cover both a
// reward and none.
class AdsRewardTest : public MenuRewardsWorld {
 protected:
  AdsRewardTest() {
    settings.Set("url", TimeServer::DeadUrl());  // no daily gift meddles
    // With 0 here the menu would greet a new player and hand out the first gift, changing the fuel
    // and spin counts checked below.
    store->Set(keys::firstlogin_menu, 1);
    store->Set(keys::PlayDateOld, "2024-01-16");
    store->Set(keys::dollar, 1000);
    store->Set(keys::fuel, 0);
    store->Set(keys::dailyspin, 0);
  }
  // Call it only while an advert is showing. A failed ASSERT leaves just this helper, and the
  // calling test goes on.
  void Finish(bool closeEarly) {
    ASSERT_TRUE(adverts.Showing());
    if (closeEarly) {
      adverts.CloseAd();
      Frames(45);
    } else {
      WatchToTheEnd();
    }
    Frames(1);
  }
};

TEST_F(AdsRewardTest, MenuPaysWhatTheOpenPanelOffers) {
  // The fuel and dollars fields are totals after the advert, not gains: 6000 is the starting 1000
  // plus 5000.
  struct Case {
    const char* name;
    bool fuelPanel;
    bool watchPanel;
    const char* button;
    bool closeEarly;
    int fuel;
    int dollars;
    bool spins;
  };
  // The first row opens both panels, and fuel wins: one fuel is paid and the dollars stay at 1000.
  const Case cases[] = {
      {"out of fuel, dollars offer behind", true, true, "Canvas/FuelPanel/Watch", false, 1, 1000,
       false},
      {"out of fuel, closed early", true, false, "Canvas/FuelPanel/Watch", true, 0, 1000, false},
      {"watch for dollars", false, true, "Canvas/WatchPanel/Watch", false, 0, 6000, false},
      {"watch for dollars, closed early", false, true, "Canvas/WatchPanel/Watch", true, 0, 1000,
       false},
      {"wheel spin", false, false, "Canvas/WheelPanel/Spin", false, 0, 1000, true},
      {"wheel spin, closed early", false, false, "Canvas/WheelPanel/Spin", true, 0, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->Set(keys::dollar, 1000);
    store->Set(keys::fuel, 0);
    // The analytics list keeps growing from row to row, so each row looks only at events past this
    // count.
    const std::size_t events = analytics.Events().size();
    Open();
    Press("Canvas/WheelButton");
    Object("Canvas/FuelPanel").SetActive(c.fuelPanel);
    Object("Canvas/WatchPanel").SetActive(c.watchPanel);
    AwaitAdvert();
    Press(c.button);
    Finish(c.closeEarly);
    EXPECT_EQ(store->Get(keys::fuel), c.fuel);
    // The panel closes only when fuel was paid: the first row ends with fuel 1 and it is hidden,
    // the second with 0 and it stays.
    EXPECT_EQ(Shown("Canvas/FuelPanel"), c.fuelPanel && c.fuel == 0);
    EXPECT_EQ(store->Get(keys::dollar), c.dollars);
    int watchToWin = 0;
    for (std::size_t i = events; i < analytics.Events().size(); ++i) {
      const AnalyticsEvent& e = analytics.Events()[i];
      // An event with the right name but another value is not counted, so it fails the check
      // below.
      watchToWin += e.name == "WatchToWin" && e.value == 1000.f ? 1 : 0;
    }
    EXPECT_EQ(watchToWin, c.dollars == 6000 ? 1 : 0);
    EXPECT_EQ(!Get<ui::Button>("Canvas/WheelPanel/Spin").interactable, c.spins);
    // An advert-paid spin spends no stored spin.
    EXPECT_EQ(store->Get(keys::dailyspin), 0);
    if (c.spins) {
      EXPECT_EQ(analytics.Events().size(), events + 2);  // "Spin" for the ask and the spin
    }
    EXPECT_EQ(adverts.RewardedShows().back(), "test-rewarded");
  }
  EXPECT_EQ(adverts.LastKeywords(), std::vector<std::string>{"test-keyword"});
}

TEST_F(AdsRewardTest, ElsewhereAWatchedAdvertRestartsTheScene) {
  for (const bool closeEarly : {false, true}) {
    SCOPED_TRACE(closeEarly);
    Open("ISTANBUL");
    AwaitAdvert();
    // The scene name is ISTANBUL with or without a restart, so only the load count tells them
    // apart.
    const std::int64_t loads = engine->SceneLoads();
    Press("Canvas/Watch");
    Finish(closeEarly);
    EXPECT_EQ(engine->SceneLoads(), loads + (closeEarly ? 0 : 1));
    EXPECT_EQ(SceneName(), "ISTANBUL");
    EXPECT_EQ(store->Get(keys::dollar), 1000);
  }
}

TEST_F(AdsRewardTest, LoadsAreLoggedAndAShowWithoutAnAdvertOnlyLoadsAgain) {
  // Set before the menu opens, so that its first load already fails.
  adverts.SetFailLoads(true);
  Open();
  Frames(30);
  EXPECT_TRUE(log.Contains("Loading the rewarded ad."));
  EXPECT_TRUE(log.Contains(
      "Rewarded ad failed to load an ad with error : Code: 0, Message: Internal error."));
  Object("Canvas/WatchPanel").SetActive(true);
  const int loads = adverts.RewardedLoads();
  Press("Canvas/WatchPanel/Watch");
  EXPECT_FALSE(adverts.Showing());
  EXPECT_EQ(adverts.RewardedLoads(), loads + 1);

  adverts.SetFailLoads(false);
  // This press finds no advert either, but the load it starts now succeeds.
  Press("Canvas/WatchPanel/Watch");
  Frames(30);
  EXPECT_TRUE(log.Contains("Rewarded ad loaded with response : Response ID: local-"));
  EXPECT_TRUE(log.Contains("Unit: test-rewarded"));
  EXPECT_NE(Rewarded().rewardedAd, nullptr);
}

TEST_F(AdsRewardTest, RewardAfterTheMenuIsGonePaysNothing) {
  Open();
  Object("Canvas/WatchPanel").SetActive(true);
  AwaitAdvert();
  Press("Canvas/WatchPanel/Watch");  // the show, and the next advert's load
  ASSERT_TRUE(adverts.Showing());
  ASSERT_TRUE(engine->LoadScene("GARAGE"));
  Frames(60);
  EXPECT_FALSE(adverts.Showing());
  // The reward did arrive, so the unchanged balance shows it was ignored and not merely missing.
  EXPECT_EQ(adverts.Rewards(), 1);
  EXPECT_EQ(SceneName(), "GARAGE");
  EXPECT_EQ(store->Get(keys::dollar), 1000);
}

}  // namespace
}  // namespace tdk::test
