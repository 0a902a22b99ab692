// The reward scene's controller through its buttons and timers: the start-up, the prize, the
// level-up with its leaderboard report, and the continue rule with its faults mended.

#include <gmock/gmock.h>

#include <climits>
#include <set>
#include <string>

#include "win_world.h"

namespace tdk::test::win {
namespace {

using ::testing::MatchesRegex;
using WinScene = WinWorld;

// Each case writes a career before the scene opens, because the level-up is settled while the
// scene starts and the continue rule then goes by the new level.
TEST_F(WinScene, ContinueRuleFollowsLevelFuelAndRaceKind) {
  struct Case {
    const char* what;
    int level;
    float exp;  // of a 100 bar: 150 levels up on arrival
    int map, stage, fuel;
    const char* scene;
    int fuelAfter, stageAfter, mapAfter;
  };
  // Levels 2 and 3 replace the stored map and stage: level 2 turns map 0, stage 7 into map 1,
  // stage 1. Level 4 is sent back to map 0 but keeps counting, stage 3 to 4. Level 7 keeps map 5
  // and goes from stage 9 to 10. A row that ends in MENU leaves fuel, stage and map as they were
  // stored.
  const Case cases[] = {
      {"level 2 goes to New York stage 1", 2, 0.f, 0, 7, 5, "NEWYORK", 4, 1, 1},
      {"level 3 goes to Alberta stage 1", 3, 0.f, 4, 9, 5, "ALBERTA", 4, 1, 2},
      {"level 4 goes on to Istanbul", 4, 0.f, 2, 3, 5, "ISTANBUL", 4, 4, 0},
      {"level 7 stays on its map", 7, 0.f, 5, 9, 5, "SALVADOR", 4, 10, 5},
      {"the level raised on arrival counts", 1, 150.f, 0, 7, 5, "NEWYORK", 4, 1, 1},
      {"an empty tank goes to the menu", 7, 0.f, 5, 9, 0, "MENU", 0, 9, 5},
      {"a versus race spends no fuel", 2, 0.f, 0, 500, 5, "MENU", 5, 500, 0},
      {"a damaged negative tank counts as empty", 7, 0.f, 5, 9, -3, "MENU", -3, 9, 5},
      {"a damaged map index spends nothing", 7, 0.f, 9, 9, 5, "MENU", 5, 9, 9},
      {"a damaged stage at the int limit stays there", 7, 0.f, 5, INT_MAX, 5, "SALVADOR", 4,
       INT_MAX, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Career(c.level, 100.f, c.exp, c.map, c.stage, c.fuel);
    // No prize is rolled or collected here, so the same 1200 must come back both as the balance
    // and as the reported amount.
    store->Set(keys::dollar, 1200);
    Open();
    WaitForContinue();
    Press("Canvas/Continue");
    Frames(1);
    EXPECT_EQ(SceneName(), c.scene);
    EXPECT_EQ(store->Get(keys::fuel), c.fuelAfter);
    EXPECT_EQ(store->Get(keys::stage), c.stageAfter);
    EXPECT_EQ(store->Get(keys::currentmap), c.mapAfter);
    EXPECT_EQ(store->Get(keys::dollar), 1200);
    EXPECT_TRUE(Sent("AwardCollect-NoAds", 1200.f));
  }
}

// The first request wins: of the four made within one frame, a single one may spend fuel (5 to 4)
// and advance the stage (4 to 5).
TEST_F(WinScene, ContinuePressedAgainBeforeTheLoadSpendsOnce) {
  Career(7, 100.f, 0.f, 1, 4, 5);
  Open();
  WaitForContinue();
  Press("Canvas/Continue");
  Press("Canvas/Continue");
  // Nor does the advert collect's continue, or the menu, run on after it in that frame.
  EXPECT_TRUE(CallMethod(Win(), "ContinueWith", {Value(9), Value(3), Value(7), Value(5)}).ok);
  Win().GoToMenu();
  Frames(1);
  // Had the ContinueWith call run as well, its map 5 would have loaded SALVADOR with stage 10 and
  // fuel 2; had GoToMenu run, the scene would be MENU.
  EXPECT_EQ(SceneName(), "NEWYORK");
  EXPECT_EQ(store->Get(keys::fuel), 4);
  EXPECT_EQ(store->Get(keys::stage), 5);
}

TEST_F(WinScene, PrizeIsAMultipleOf500UpTo8000ShownInPlainDigits) {
  Open();
  std::set<int> seen;
  // If the sixteen prizes are equally likely, 400 rolls miss one of them about once in ten billion
  // runs, so the count below is steady although the rolls are random.
  for (int i = 0; i < 400; ++i) {
    Win().RandomReward();
    const int prize = Win().randomDollar;
    ASSERT_EQ(prize % 500, 0);
    ASSERT_GE(prize, 500);
    ASSERT_LE(prize, 8000);
    ASSERT_EQ(Text("Canvas/Prize"), "$" + std::to_string(prize));
    seen.insert(prize);
  }
  // 8000 / 500 = 16, so every step from 500 to 8000 has to turn up.
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_TRUE(seen.count(8000) == 1);  // shown as "$8000"
}

TEST_F(WinScene, CollectPaysTheRolledPrizeOnceAndContinueReportsIt) {
  store->Set(keys::dollar, 300);
  Open();
  Win().RandomReward();
  // Kept in a local because the later roll overwrites randomDollar, while the balance must go on
  // showing this first prize.
  const int prize = Win().randomDollar;
  Win().AwardCollect();
  Win().AwardCollect();
  EXPECT_EQ(store->Get(keys::dollar), 300 + prize);
  Win().RandomReward();  // a later roll does not reopen the collect
  Win().AwardCollect();
  EXPECT_EQ(store->Get(keys::dollar), 300 + prize);
  WaitForContinue();
  Press("Canvas/Continue");
  // The report carries the whole balance, not the prize alone: a prize of 500 on 300 is reported
  // as 800.
  EXPECT_TRUE(Sent("AwardCollect-NoAds", static_cast<float>(300 + prize)));
}

TEST_F(WinScene, CollectStopsAtTheTopOfTheMoneyRange) {
  // Only 100 below the limit, so even the smallest prize of 500 would overflow. The sum has to
  // stop at INT_MAX whatever is rolled.
  store->Set(keys::dollar, INT_MAX - 100);
  Open();
  Win().RandomReward();
  Win().AwardCollect();
  EXPECT_EQ(store->Get(keys::dollar), INT_MAX);
}

TEST_F(WinScene, CollectWithoutARollAddsNothingAndContinueStillMovesOn) {
  store->Set(keys::dollar, 300);
  Career(7, 100.f, 0.f, 3, 2, 2);
  Open();
  // Without a roll randomDollar is still 0, so the collect leaves 300 as it is, and it must not
  // block the continue that follows.
  Win().AwardCollect();
  EXPECT_EQ(store->Get(keys::dollar), 300);
  EXPECT_EQ(Win().randomDollar, 0);
  WaitForContinue();
  Press("Canvas/Continue");
  Frames(1);
  EXPECT_EQ(SceneName(), "NUUK");
  EXPECT_EQ(store->Get(keys::fuel), 1);
  EXPECT_EQ(store->Get(keys::stage), 3);
}

TEST_F(WinScene, PlainCollectAfterTheAdvertCollectDoesNotUndoIt) {
  store->Set(keys::dollar, 300);
  Open();
  Win().RandomReward();
  const int prize = Win().randomDollar;
  // What the advert collect does: the doubled prize on the starting balance, then the rule.
  store->Set(keys::dollar, 300 + 2 * prize);
  // The arguments go in the order stage, fuel, level, map. They are all whole numbers, so a
  // swapped pair would not stand out.
  Win().ContinueWith(store->Get(keys::stage), Win().fuel, store->Get(keys::currentLevel),
                     store->Get(keys::currentmap));
  // With a prize of 500 the balance is 1300 by now. This call must neither set it back to 800 nor
  // raise it to 1800.
  Win().AwardCollect();
  Frames(1);
  EXPECT_EQ(store->Get(keys::dollar), 300 + 2 * prize);
  EXPECT_EQ(SceneName(), "ISTANBUL");
}

TEST_F(WinScene, LevelUpOnArrivalAfterTheLeaderboardGetsTheRaceLevel) {
  struct Case {
    float exp, maxExp;
    int level;
    int levelAfter;
    float expAfter, maxExpAfter;
  };
  // The overflow carries over: 150 - 100 leaves 50, and the bar grows from 100 to 113.3. In the
  // second row the 200 left would fill the new bar again, yet the level stops at 6.
  const Case cases[] = {
      {150.f, 100.f, 5, 6, 50.f, 113.3f},
      {300.f, 100.f, 5, 6, 200.f, 113.3f},  // one level a visit
      {99.f, 100.f, 5, 5, 99.f, 100.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    Career(c.level, c.maxExp, c.exp, 0, 3, 5);
    // The games service belongs to the fixture and outlives each engine, so its reports add up
    // over the cases and only the growth can be checked.
    const std::size_t reports = games.Reports().size();
    Open();
    EXPECT_EQ(store->Get(keys::currentLevel), c.levelAfter);
    EXPECT_FLOAT_EQ(store->Get(keys::currentExp), c.expAfter);
    EXPECT_FLOAT_EQ(store->Get(keys::maxExp), c.maxExpAfter);
    // An ASSERT, because back() on an empty list is undefined.
    ASSERT_EQ(games.Reports().size(), reports + 1);
    EXPECT_EQ(games.Reports().back().leaderboardId, kBoard);
    // The level from before the level-up: the first row stores 6 but reports 5.
    EXPECT_EQ(games.Reports().back().score, c.level);
  }
}

TEST_F(WinScene, SignedOutReportsNothingAndTheSceneGoesOn) {
  // Set before the scene opens, since signing in is part of its start.
  games.SetSignInResult(SignInStatus::Canceled);
  Career(5, 100.f, 150.f, 0, 3, 5);
  Open();
  EXPECT_TRUE(games.Reports().empty());
  EXPECT_EQ(store->Get(keys::currentLevel), 6);
  WaitForContinue();
  Press("Canvas/Continue");
  Frames(1);
  EXPECT_EQ(SceneName(), "ISTANBUL");
  EXPECT_EQ(store->Get(keys::stage), 4);
}

TEST_F(WinScene, StartShowsTheDriverTheCarOneLightAndThePortraitScreen) {
  store->Set(keys::charint, 2);
  store->Set(keys::selectCar, 1);
  store->Set(keys::name, "Duke");
  CreateEngine();
  // The engine is set up by hand instead of through Open, so that the screen can be turned to
  // landscape before the scene loads. Otherwise the portrait check could pass without the
  // controller doing anything.
  engine->screen().orientation = ScreenOrientation::LandscapeLeft;
  engine->SetService<GamesService>(&games);
  engine->SetService<SocialPlatform>(&games);
  engine->LoadScene("Win");
  Frames(2);
  EXPECT_EQ(engine->screen().orientation, ScreenOrientation::Portrait);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown("Drivers/Driver" + std::to_string(i)), i == 2) << i;
  // Only the number of lit lights is checked, since any of the three may be chosen.
  int lit = 0;
  for (int i = 0; i < 3; ++i) lit += Shown("Lights/Light" + std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(lit, 1);
  GameObject* car = engine->FindWithTag("PlayerCar");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Name(), "Car1(Clone)");
  EXPECT_EQ(Text("Canvas/Name"), "Duke");
  const int likes = Win().likeint;
  EXPECT_GE(likes, 10000);
  EXPECT_LT(likes, 10000000);
  EXPECT_THAT(Text("Canvas/Likes"), MatchesRegex("[1-9][0-9]?[0-9]?(,[0-9][0-9][0-9])+ like"));
  std::string digits = Text("Canvas/Likes");
  // With the commas gone stoi reads up to the space before "like": "1,234,567 like" gives 1234567.
  std::erase(digits, ',');
  EXPECT_EQ(std::stoi(digits), likes);
}

TEST_F(WinScene, DamagedDriverIndexOrNoLightsShowNothingAndStartGoesOn) {
  struct Case {
    int charint;
    bool lights;
  };
  for (const Case c : {Case{7, true}, Case{-1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.charint);
    store->Set(keys::charint, c.charint);
    // Build reads this flag while the scene loads, so it has to be set before Open.
    withLights = c.lights;
    const std::size_t errors = log.Count();
    Open();
    // For 7 and -1 no index matches, so all four drivers must stay hidden; the case without lights
    // still shows driver 0.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Shown("Drivers/Driver" + std::to_string(i)), i == c.charint);
    for (const LogLine& line : log.Since(errors))
      EXPECT_NE(line.level, LogLevel::Error) << line.text;
    WaitForContinue();
  }
}

TEST_F(WinScene, HeadlinesAreTheFiveAndTheFifthNamesTheWinner) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  for (const Case c : {Case{"", "YOU"}, Case{"Duke", "Duke"}}) {
    SCOPED_TRACE(c.stored);
    store->Set(keys::name, c.stored);
    Open();
    EXPECT_EQ(Text("Canvas/Name"), c.shown);
    const std::set<std::string> headlines = {
        "A new racer is born?", "Great day at Torque Duke.",
        "Let's see how long he can continue to lead.", "Rival racers are crying!",
        std::string(c.shown) + " said, It was a great race and I got the prize!"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
      Win().SubjectGenerator();
      seen.insert(Text("Canvas/Subject"));
    }
    // Comparing whole sets checks both directions: every headline turns up in the 200 draws, and
    // no other text does.
    EXPECT_EQ(seen, headlines);
  }
}

TEST_F(WinScene, ButtonsAppearByTheirTimers) {
  Open();  // two frames in
  EXPECT_FALSE(Shown("Canvas/Continue"));
  EXPECT_FALSE(Shown("Canvas/Menu"));
  Frames(72);  // 2.47 s after the start
  EXPECT_FALSE(Shown("Canvas/Continue"));
  // That makes 80 frames of a thirtieth of a second, 2.67 s, so the button has to appear between
  // 2.47 s and 2.67 s.
  Frames(6);
  EXPECT_TRUE(Shown("Canvas/Continue"));
  EXPECT_FALSE(Shown("Canvas/Menu")) << "the menu button waits for MenuCntButtonActive";
  Win().MenuCntButtonActive();
  Frames(70);
  EXPECT_FALSE(Shown("Canvas/Menu"));
  // 78 frames after the call, 2.6 s; at 70 frames, 2.33 s, the button was still hidden.
  Frames(8);
  ASSERT_TRUE(Shown("Canvas/Menu"));
  Win().RandomReward();
  Press("Canvas/Menu");
  Frames(1);
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_EQ(store->Get(keys::dollar), 0) << "an uncollected prize is not paid";
  // Leaving by the menu spends no fuel, unlike a continue to a map.
  EXPECT_EQ(store->Get(keys::fuel), 5);
}

}  // namespace
}  // namespace tdk::test::win
