// The versus mode as the menu runs it: the gates, the staged search and reveal, the
// countdown into the drawn map's race, closing the panel, and the arena's gate.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/number_text.h"
#include "tests/modes/versus_world.h"

namespace tdk::test {
namespace {

class VsControllerTest : public VersusWorld {};

TEST_F(VsControllerTest, StartShowsThePlayerCardAndTheLocksOfTheLevel) {
  struct Case {
    int level;
    bool versusLocked;
    bool arenaLocked;
  };
  const Case cases[] = {{9, true, true}, {10, false, true}, {39, false, true}, {40, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    store->Set(keys::name, "Duke");
    store->Set(keys::dollar, 1234567);
    Open(c.level, 3);
    EXPECT_EQ(Shown("Canvas/Home/Versus/Lock"), c.versusLocked);
    EXPECT_EQ(Shown("Canvas/Home/Arena/Lock"), c.arenaLocked);
    EXPECT_EQ(Text("Canvas/Versus/Player/Name"), "Duke");
    EXPECT_EQ(Text("Canvas/Versus/Player/Level"), std::to_string(c.level) + " Level");
    EXPECT_EQ(Text("Canvas/Versus/Player/Dollars"), "1,234,567");
  }
}

TEST_F(VsControllerTest, TheVersusButtonPassesTheLevelConnectivityAndFuelGates) {
  struct Case {
    const char* what;
    int level;
    bool connected;
    int fuel;
    bool searching;  // the panel opened and a search runs
    bool carrier;    // the component's object stays shown
    bool noNetwork;  // the no-connection panel
    bool fuelPanel;  // the fuel purchase panel
  };
  const Case cases[] = {
      {"level 9", 9, true, 5, false, true, false, false},
      {"no connectivity", 10, false, 5, false, false, true, false},
      {"no fuel", 10, true, 0, false, true, false, true},
      {"all gates passed", 10, true, 5, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.level, c.fuel);
    Connectivity(c.connected);
    Press("Canvas/Home/Versus");
    Frames(2);
    EXPECT_EQ(Shown("Canvas/Versus"), c.searching);
    EXPECT_EQ(Object("Canvas/VsMode").ActiveSelf(), c.carrier);
    EXPECT_EQ(Shown("Canvas/NoNetwork"), c.noNetwork);
    EXPECT_EQ(Shown("Canvas/OutOfFuel"), c.fuelPanel);
    if (c.searching) {
      EXPECT_TRUE(Shown("Canvas/Versus/Rival/Searching"));
    }
    Frames(30 * 18);  // longer than any search, reveal and countdown
    EXPECT_EQ(SceneName() == "MENU", !c.searching);
    EXPECT_EQ(store->Get(keys::fuel), c.searching ? c.fuel - 1 : c.fuel);
    EXPECT_EQ(store->Get(keys::stage), c.searching ? kVersusStage : 0);
  }
}

TEST_F(VsControllerTest, TheRevealShowsARivalAboveThePlayersLevelAndOneMap) {
  const std::regex name(
      "(B|C|D|F|G|H|J|K|L|M|N|P|Q|R|S|SH|ZH|T|V|W|X)(a|e|i|o|u|ae|y)"
      "(b|c|d|f|g|h|j|k|l|m|n|p|q|r|s|sh|zh|t|v|w|x)(a|e|i|o|u|ae|y)");
  const std::regex balance("[1-9][0-9]{0,2}(,[0-9]{3})+");
  Open(20, 5, 7);
  std::set<std::string> levels;
  for (int match = 0; match < 40; ++match) {
    SCOPED_TRACE(match);
    Search();
    Frames(2);
    EXPECT_FALSE(Revealed()) << "a fresh search starts blank";
    ASSERT_TRUE(RunToReveal());
    const vsController& vs = Vs();
    EXPECT_TRUE(std::regex_match(Text("Canvas/Versus/Rival/Name"), name));
    const std::string level = Text("Canvas/Versus/Rival/Level");
    levels.insert(level);
    EXPECT_TRUE(std::regex_match(level, std::regex("2[0-7] Level"))) << level;
    EXPECT_TRUE(std::regex_match(Text("Canvas/Versus/Rival/Dollars"), balance))
        << Text("Canvas/Versus/Rival/Dollars");
    // Pictures drawn from the authored lists.
    const auto drawnFrom = [](const std::string& sprite, const std::vector<std::string>& list) {
      return !sprite.empty() && std::find(list.begin(), list.end(), sprite) != list.end();
    };
    EXPECT_TRUE(drawnFrom(Get<ui::Image>("Canvas/Versus/Rival/Avatar").sprite, vs.p2Sprite));
    EXPECT_TRUE(drawnFrom(Get<ui::Image>("Canvas/Versus/Rival/Car").sprite, vs.cSprite));
    EXPECT_FALSE(Shown("Canvas/Versus/Rival/Searching"));
    EXPECT_FALSE(Shown("Canvas/Versus/Maps/Choosing"));
    for (int i = 0; i < kMapCount; ++i)
      EXPECT_EQ(Shown("Canvas/Versus/Maps/Map" + std::to_string(i)), i == vs.mapsi) << i;
    EXPECT_FALSE(vs.cntbool) << "the reveal pauses before the countdown";
    Press("Canvas/Versus/Close");
  }
  EXPECT_GE(levels.size(), 6u) << "the rival's level is drawn";
}

// The name has a generator of its own: the level, dollars, pictures and map come from the
// engine's stream as if no name were drawn.
TEST_F(VsControllerTest, TheRivalsNameLeavesTheEnginesDrawsToTheRestOfTheReveal) {
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Open(20, 5, seed);
    Search();
    Frames(2);  // the search's length is drawn
    ASSERT_FALSE(Revealed());
    Random expected = engine->random();
    ASSERT_TRUE(RunToReveal());
    EXPECT_EQ(Text("Canvas/Versus/Rival/Level"),
              std::to_string(20 + expected.Range(0, 8)) + " Level");
    EXPECT_EQ(Text("Canvas/Versus/Rival/Dollars"), ThousandsText(expected.Range(1000, 2000000)));
    const vsController& vs = Vs();
    expected.Range(0, static_cast<int>(vs.p2Sprite.size()));
    expected.Range(0, static_cast<int>(vs.cSprite.size()));
    EXPECT_EQ(vs.mapsi, expected.Range(0, kMapCount));
  }
}

TEST_F(VsControllerTest, TheCountdownLoadsTheDrawnMapAsAVersusRaceAndKeepsTheCareerMap) {
  store->Set(keys::currentmap, 1);
  Open(12, 5);
  Search();
  ASSERT_TRUE(RunToCountdown());
  Vs().mapsi = 3;
  std::vector<std::string> digits;
  int frames = 0;
  while (SceneName() == "MENU" && frames < 300) {
    Frames(1);
    ++frames;
    if (SceneName() != "MENU") break;
    const std::string shown = Text("Canvas/Versus/Countdown/Digits");
    if (digits.empty() || digits.back() != shown) digits.push_back(shown);
  }
  EXPECT_EQ(digits, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  // 5 s at 1/30 s a frame: the 150th step leaves 0 (or a rounding hair more, one more frame).
  EXPECT_GE(frames, 150);
  EXPECT_LE(frames, 151);
  EXPECT_EQ(SceneName(), "NUUK");
  EXPECT_EQ(store->Get(keys::stage), kVersusStage);
  EXPECT_EQ(store->Get(keys::currentmap), 1);
  EXPECT_EQ(store->Get(keys::fuel), 4);
}

TEST_F(VsControllerTest, FuelBoughtInTheMenuIsCountedWhenTheCountdownEnds) {
  store->Set(keys::dollar, 50000);
  Open(15, 0);
  Search();
  ASSERT_TRUE(Shown("Canvas/OutOfFuel"));
  // Each purchase closes the panel; the menu's other fuel controls open it again.
  for (int i = 0; i < 5; ++i) {
    Object("Canvas/OutOfFuel").SetActive(true);
    Press("Canvas/OutOfFuel/FuelBuy");
  }
  ASSERT_EQ(store->Get(keys::fuel), 5);
  Search();
  ASSERT_TRUE(RunToRace());
  EXPECT_EQ(store->Get(keys::fuel), 4);
  EXPECT_EQ(store->Get(keys::stage), kVersusStage);
}

TEST_F(VsControllerTest, ClosingThePanelEndsTheMatchInEveryPhase) {
  enum Phase { kSearching, kRevealed, kCounting };
  for (const Phase phase : {kSearching, kRevealed, kCounting}) {
    SCOPED_TRACE(phase);
    Open(10, 5);
    Search();
    Frames(3);
    if (phase == kRevealed) {
      ASSERT_TRUE(RunToReveal());
    }
    if (phase == kCounting) {
      ASSERT_TRUE(RunToCountdown());
      Frames(60);
    }
    Press("Canvas/Versus/Close");
    EXPECT_FALSE(Shown("Canvas/Versus"));
    EXPECT_FALSE(Revealed());
    EXPECT_FALSE(Vs().cntbool);
    EXPECT_EQ(Vs().cntint, 5.f);
    Frames(30 * 18);
    EXPECT_EQ(SceneName(), "MENU");
    EXPECT_FALSE(Revealed()) << "no reveal follows";
    EXPECT_FALSE(Shown("Canvas/Versus/Countdown"));
    EXPECT_EQ(store->Get(keys::fuel), 5);
    EXPECT_EQ(store->Get(keys::stage), 0);
  }
  // Opening the mode again starts a fresh search that runs to its race.
  Search();
  EXPECT_TRUE(Shown("Canvas/Versus"));
  ASSERT_TRUE(RunToReveal());
  ASSERT_TRUE(RunToRace());
  EXPECT_EQ(store->Get(keys::fuel), 4);
}

TEST_F(VsControllerTest, TheArenaOpensAtLevelFortyWithoutNetworkOrFuel) {
  for (const int level : {39, 40}) {
    SCOPED_TRACE(level);
    Open(level, 0);
    Connectivity(false);
    Press("Canvas/Home/Arena");
    Frames(1);
    EXPECT_EQ(SceneName(), level >= 40 ? "ARENA" : "MENU");
    EXPECT_EQ(store->Get(keys::fuel), 0);
  }
}

// Faults the mode must survive: a second press while a match runs, a start control pressed
// twice in a frame, empty picture pools and a short map list, a map index outside the map
// table or a race scene missing from the build, a failed probe before a good one, and a
// menu left during the search.

TEST_F(VsControllerTest, PressingVersusAgainDuringAMatchRunsOneMatchAndSpendsOneUnit) {
  Open(10, 5);
  Search();
  ASSERT_TRUE(RunToReveal());
  Search();
  Frames(2);
  EXPECT_FALSE(Revealed()) << "the second press searches afresh";
  // The first match's countdown does not run on during the fresh search.
  bool counted = false;
  ASSERT_TRUE(RunUntil([&] {
    counted = counted || Vs().cntbool;
    return Revealed();
  }));
  EXPECT_FALSE(counted);
  ASSERT_TRUE(RunToRace());
  EXPECT_EQ(store->Get(keys::fuel), 4);
}

TEST_F(VsControllerTest, PressingVersusAsTheCountdownEndsStartsAFreshSearchInstead) {
  Open(10, 5);
  Search();
  ASSERT_TRUE(RunToCountdown());
  Vs().cntint = 0.01f;  // the next frame would end it
  Search();
  Frames(1);
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_FALSE(Revealed());
  EXPECT_EQ(store->Get(keys::fuel), 5);
}

TEST_F(VsControllerTest, ASecondStartInTheSameFrameSpendsNoSecondUnit) {
  Open(10, 5);
  Vs().mapsi = 2;
  ASSERT_TRUE(CallMethod(Vs(), "GoRace", {}).ok);
  ASSERT_TRUE(CallMethod(Vs(), "GoRace", {}).ok);
  Frames(1);
  EXPECT_EQ(SceneName(), "ALBERTA");
  EXPECT_EQ(store->Get(keys::fuel), 4);
}

TEST_F(VsControllerTest, EmptyPicturePoolsAndAShortMapListLeaveTheRevealStanding) {
  Open(10, 5);
  vsController& vs = Vs();
  vs.p2Sprite.clear();
  vs.cSprite.clear();
  vs.maps.resize(2);
  Search();
  ASSERT_TRUE(RunToReveal());
  EXPECT_EQ(Get<ui::Image>("Canvas/Versus/Rival/Avatar").sprite, "");
  EXPECT_EQ(Get<ui::Image>("Canvas/Versus/Rival/Car").sprite, "");
  ASSERT_TRUE(RunToRace());
  EXPECT_EQ(store->Get(keys::stage), kVersusStage);
}

TEST_F(VsControllerTest, AMapIndexOutsideTheTableLoadsNothingAndSpendsNothing) {
  for (const int index : {-1, kMapCount}) {
    SCOPED_TRACE(index);
    Open(10, 5);
    Search();
    ASSERT_TRUE(RunToCountdown());
    Vs().mapsi = index;
    Frames(200);
    EXPECT_EQ(SceneName(), "MENU");
    EXPECT_FALSE(Vs().cntbool);
    EXPECT_EQ(store->Get(keys::fuel), 5);
    EXPECT_EQ(store->Get(keys::stage), 0);
    EXPECT_TRUE(log.Contains("is no map"));
  }
}

class VsControllerWithoutNuuk : public VersusWorld {
 protected:
  VsControllerWithoutNuuk() : VersusWorld("NUUK") {}
};

TEST_F(VsControllerWithoutNuuk, ARaceSceneMissingFromTheBuildSpendsNothing) {
  Open(10, 5);
  Search();
  ASSERT_TRUE(RunToCountdown());
  Vs().mapsi = 3;
  Frames(200);
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_FALSE(Vs().cntbool);
  EXPECT_EQ(store->Get(keys::fuel), 5);
  EXPECT_EQ(store->Get(keys::stage), 0);
}

TEST_F(VsControllerTest, AGoodProbeAfterAFailedOneRunsTheSearch) {
  Open(10, 5);
  Connectivity(false);
  Press("Canvas/Home/Versus");
  ASSERT_FALSE(Object("Canvas/VsMode").ActiveSelf());
  Search();
  EXPECT_TRUE(Object("Canvas/VsMode").ActiveSelf());
  EXPECT_FALSE(Shown("Canvas/NoNetwork"));
  ASSERT_TRUE(RunToRace());
  EXPECT_EQ(store->Get(keys::fuel), 4);
}

TEST_F(VsControllerTest, ASearchRunningWhenTheMenuIsLeftEndsWithIt) {
  Open(40, 5);
  Search();
  Frames(3);
  Press("Canvas/Home/Arena");
  Frames(30 * 18);
  EXPECT_EQ(SceneName(), "ARENA");
  EXPECT_EQ(store->Get(keys::fuel), 5);
  EXPECT_EQ(store->Get(keys::stage), 0);
}

}  // namespace
}  // namespace tdk::test
