/*
 * Drives the fuel purchase and the interstitial advert inside whole scenes built by FlowWorld. A
 * row writes its state first, loads its scene with Start, then calls the component's method by
 * name and reads the result from the store, the panel or the advert provider. Store and provider
 * outlive each scene, so rows rewrite their keys or count against a running total.
 */
#include <gtest/gtest.h>

#include "tests/race/flow_world.h"

namespace tdk::test::flow {
namespace {

using FuelPanel = FlowWorld;
using Interstitial = FlowWorld;

// A purchase costs 10000. In the menu it leaves one fuel and hides the panel; in a race the
// restart spends that fuel at once, so 25000 with two presses ends at 15000 dollars, no fuel and
// one reload.
TEST_F(FuelPanel, FuelBuyInTheMenuOrForARestart) {
  struct Case {
    const char* scene;
    int dollars;
    int presses;
    int dollarsAfter;
    int fuelAfter;
    bool panelShown;
    int reloads;
  };
  const Case cases[] = {
      {"MENU", 9999, 1, 9999, 0, true, 0},
      {"MENU", 10000, 1, 0, 1, false, 0},
      {"ISTANBUL", 9999, 1, 9999, 0, true, 0},
      {"ISTANBUL", 10000, 1, 0, 0, true, 1},
      // A second press before the reload buys nothing more.
      {"ISTANBUL", 25000, 2, 15000, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scene << " " << c.dollars << " x" << c.presses);
    store->Set(keys::dollar, c.dollars);
    store->Set(keys::fuel, 0);
    Start(c.scene);
    Frames(1);
    GameObject& panel = Object("Canvas/OutOfFuel");
    if (!panel.ActiveSelf()) {  // the race shows it when a restart finds no fuel
      Flow().RestartGame();
      Frames(1);
    }
    ASSERT_TRUE(panel.ActiveSelf());
    // Counted after the refused restart, so only a reload caused by the purchase shows in the
    // difference.
    const std::int64_t loads = engine->SceneLoads();
    for (int i = 0; i < c.presses; ++i) CallMethod(*panel.GetComponent<OutOfFuel>(), "FuelBuy", {});
    EXPECT_EQ(store->Get(keys::dollar), c.dollarsAfter);
    EXPECT_EQ(store->Get(keys::fuel), c.fuelAfter);
    if (c.reloads == 0) {
      EXPECT_EQ(panel.ActiveSelf(), c.panelShown);
    }
    Frames(1);
    EXPECT_EQ(engine->SceneLoads() - loads, c.reloads);
  }
}

TEST_F(Interstitial, ShowsOnlyALoadedAdvert) {
  struct Case {
    const char* name;
    double delay;
    bool fail;
    int framesBeforeShow;
    std::size_t shows;
  };
  const Case cases[] = {
      {"loaded", 1.0, false, 45, 1},
      {"still loading", 3.0, false, 45, 0},
      {"failed", 0.1, true, 45, 0},
  };
  std::size_t shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adverts.SetLoadDelay(c.delay);
    adverts.SetFailLoads(c.fail);
    const int loads = adverts.InterstitialLoads();
    Start("NEWYORK");
    // 45 frames are 1.5 s at 30 a second: past the 1.0 s delay, short of the 3.0 s one.
    Frames(c.framesBeforeShow);
    Component& ads = *Object("GameController").GetComponentByName("AdsInterstitial");
    EXPECT_EQ(GetField(ads, "_adUnitId"), Value("test-interstitial"));
    EXPECT_EQ(adverts.InterstitialLoads(), loads + 1);
    CallMethod(ads, "ShowAd", {});
    CallMethod(ads, "ShowAd", {});
    shown += c.shows;
    EXPECT_EQ(adverts.InterstitialShows().size(), shown);
  }
}

}  // namespace
}  // namespace tdk::test::flow
