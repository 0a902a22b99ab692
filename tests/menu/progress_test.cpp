/*
 * Checks what the menu stores and shows for experience, levels and money by seeding the player
 * store, loading the scene, stepping frames and comparing both sides. The store has to be filled
 * before Start, because opening the menu already applies a level-up. Two delays shape the tests:
 * the level-up panel appears about a second after its cause, and the balance texts refresh on
 * every fifth frame. Tables of cases cover ordinary starts, damaged stores and number formats,
 * while single tests follow repeat visits and button presses.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/menu/progress_world.h"

namespace tdk::test::progress {
namespace {

// The bar after one level-up from a bar of 100: 100 * 1.133 = 113.3.
constexpr float kLevel2Exp = 113.3f;
constexpr int kNone = -1;
// One bit per map, at the map's position in kMaps, to match OpenMaps(): New York and Alberta open
// together read as 1 | 2 = 3.
constexpr int kNewYork = 1, kAlberta = 2, kNuuk = 4, kSahara = 8, kSalvador = 16;

// ---- Experience on opening the menu ---------------------------------------------------------

struct StartCase {
  // Also becomes the test's name suffix, so it must be unique in the table and free of spaces and
  // punctuation.
  const char* name;
  float exp, max;
  int level, menuLevel;
  int wantLevel;
  float wantExp, wantMax;
  bool panel;
  int picture;  // level-up picture position, kNone for none
  int open;     // maps showing their open look
};

class MenuOpens : public ProgressWorld, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MenuOpens, StoresTheLevelAndGreetsItOnce) {
  const StartCase& c = GetParam();
  Seed(c.exp, c.max, c.level, c.menuLevel);
  Start();

  EXPECT_EQ(store->Get(keys::currentLevel), c.wantLevel);
  EXPECT_FLOAT_EQ(store->Get(keys::currentExp), c.wantExp);
  EXPECT_FLOAT_EQ(store->Get(keys::maxExp), c.wantMax);
  // The stored menu level is raised to the level just greeted. That is what keeps the panel away
  // on the next visit.
  EXPECT_EQ(store->Get(keys::menuLevel), std::max(c.menuLevel, c.wantLevel));
  // Leftover experience can exceed the new bar, so the slider is capped: in OneLevelPerStart 150 /
  // 113.3 is about 1.32 and shows as 1.
  EXPECT_FLOAT_EQ(Get<ui::Slider>("Canvas/Exp/Bar").value, std::min(1.f, c.wantExp / c.wantMax));
  EXPECT_EQ(Text("Canvas/Exp/Level"), std::to_string(c.wantLevel));
  EXPECT_EQ(Text("Canvas/LevelUp/Level"), std::to_string(c.wantLevel));
  EXPECT_EQ(OpenMaps(), c.open);

  // Checks at 0.9 and about 1.1 seconds bracket the one-second delay, leaving room for frame steps
  // that do not land exactly on it.
  Seconds(0.9f);
  EXPECT_FALSE(PanelShown()) << "the panel waits a second";
  Seconds(0.2f);
  EXPECT_EQ(PanelShown(), c.panel);
  EXPECT_EQ(Picture(), c.panel ? c.picture : kNone);
}

// The first case pays 100 of its 150 for level 6 and keeps 50. A panel also appears without a
// level-up here if the stored level is above the menu level, as with 3 against 2. The picture goes
// with the level reached, not with those passed: going from 9 to 11 greets without a picture
// although Nuuk is open. Pictures 0, 1, 3 and 4 belong to levels 2, 3, 20 and 30.
INSTANTIATE_TEST_SUITE_P(
    Progress, MenuOpens,
    ::testing::Values(StartCase{"LevelUpBetweenMaps", 150, 100, 5, 5, 6, 50, kLevel2Exp, true,
                                kNone, kNewYork | kAlberta},
                      StartCase{"OneLevelPerStart", 250, 100, 1, 1, 2, 150, kLevel2Exp, true, 0,
                                kNewYork},
                      StartCase{"LevelFromTheRewardScene", 20, 128.369f, 3, 2, 3, 20, 128.369f,
                                true, 1, kNewYork | kAlberta},
                      StartCase{"SeveralLevelsSinceLastVisit", 0, 320, 11, 9, 11, 0, 320, true,
                                kNone, kNewYork | kAlberta | kNuuk},
                      StartCase{"NothingNew", 10, 100, 1, 1, 1, 10, 100, false, kNone, 0},
                      StartCase{"SaharaAtTwenty", 0, 1072.43f, 20, 19, 20, 0, 1072.43f, true, 3,
                                kNewYork | kAlberta | kNuuk | kSahara},
                      StartCase{"SalvadorAtThirty", 0, 3738.24f, 30, 29, 30, 0, 3738.24f, true, 4,
                                kNewYork | kAlberta | kNuuk | kSahara | kSalvador},
                      StartCase{"AboveThirty", 0, 5000, 35, 35, 35, 0, 5000, false, kNone,
                                kNewYork | kAlberta | kNuuk | kSahara | kSalvador}),
    [](const auto& p) { return std::string(p.param.name); });

// One start raises one level at most. 250 - 100 leaves 150, more than the new bar of 113.3, so the
// reload takes another level and leaves 36.7 with a bar of about 128.37.
TEST_F(ProgressWorld, ExperienceLeftOverRaisesTheNextLevelOnTheNextVisit) {
  Seed(250, 100, 1, 1);
  Start();
  ASSERT_EQ(store->Get(keys::currentLevel), 2);
  EXPECT_GT(store->Get(keys::currentExp), store->Get(keys::maxExp)) << "still a full bar";
  Seconds(1.1f);
  ASSERT_TRUE(PanelShown());

  Reload();
  EXPECT_EQ(store->Get(keys::currentLevel), 3);
  EXPECT_FLOAT_EQ(store->Get(keys::currentExp), 150.f - kLevel2Exp);
  EXPECT_FLOAT_EQ(store->Get(keys::maxExp), kLevel2Exp * 1.133f);
  EXPECT_EQ(store->Get(keys::menuLevel), 3);
  EXPECT_EQ(OpenMaps(), kNewYork | kAlberta);
  Seconds(1.1f);
  EXPECT_EQ(Picture(), 1) << "Alberta opens at 3";
}

TEST_F(ProgressWorld, PanelGreetsALevelOnlyOnTheFirstVisit) {
  Seed(0, 320, 11, 9);
  Start();
  Seconds(1.1f);
  ASSERT_TRUE(PanelShown());
  Reload();
  // Waits well past the one-second delay, so a hidden panel means no greeting rather than a late
  // one.
  Seconds(1.5f);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(store->Get(keys::menuLevel), 11);
  EXPECT_EQ(OpenMaps(), kNewYork | kAlberta | kNuuk);
}

// ---- Experience gained in the menu ----------------------------------------------------------

TEST_F(ProgressWorld, GainExpFillsTheBarAndRaisesTheLevel) {
  Seed(50, 100, 1, 1);
  Start();
  auto& system = Get<ExpSystem>("Canvas/Exp");
  // Called by name with a boxed float, which also checks that the method can be reached that way.
  // 50 + 60 fills the bar of 100 and leaves 10.
  ASSERT_TRUE(CallMethod(system, "GainExp", {Value(60.f)}).ok);

  EXPECT_EQ(store->Get(keys::currentLevel), 2);
  EXPECT_FLOAT_EQ(store->Get(keys::currentExp), 10);
  EXPECT_FLOAT_EQ(store->Get(keys::maxExp), kLevel2Exp);
  EXPECT_EQ(store->Get(keys::menuLevel), 1) << "the menu level stays for the next visit";
  EXPECT_FLOAT_EQ(Get<ui::Slider>("Canvas/Exp/Bar").value, 10 / kLevel2Exp);
  EXPECT_EQ(Text("Canvas/Exp/Level"), "2");
  EXPECT_EQ(Text("Canvas/LevelUp/Level"), "2");
  Seconds(0.9f);
  EXPECT_FALSE(PanelShown());
  Seconds(0.2f);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Picture(), 0);

  // Below a full bar the experience is still stored.
  ASSERT_TRUE(CallMethod(system, "GainExp", {Value(5.f)}).ok);
  EXPECT_EQ(store->Get(keys::currentLevel), 2);
  EXPECT_FLOAT_EQ(store->Get(keys::currentExp), 15);
}

// Feeding exactly the current bar raises one level and leaves 0, so the growth can be read without
// leftovers: 100, 113.3, 128.369 and so on, times 1.133 each level. The inner loop ends only
// because each such gain raises the level.
TEST_F(ProgressWorld, BarGrowsAlongTheCurve) {
  Seed(0, 100, 1, 1);
  Start();
  auto& system = Get<ExpSystem>("Canvas/Exp");
  const struct {
    int level;
    float max;
  } marks[] = {{2, 113.3f}, {3, 128.369f}, {10, 307.659f}, {20, 1072.43f}, {30, 3738.24f}};
  for (const auto& m : marks) {
    while (store->Get(keys::currentLevel) < m.level) system.GainExp(store->Get(keys::maxExp));
    // The tolerance scales with the value because float rounding adds up over repeated
    // multiplication; at level 30 it allows about 0.0075.
    EXPECT_NEAR(store->Get(keys::maxExp), m.max, m.max * 2e-6f) << "level " << m.level;
    EXPECT_FLOAT_EQ(store->Get(keys::currentExp), 0) << "level " << m.level;
  }
}

// A damaged store must not turn every step into a level-up, nor the bar into no number.
struct DamagedCase {
  const char* name;
  float exp, max;
  int level;
};

class DamagedStore : public ProgressWorld, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStore, BarStaysFiniteAndLevelsRiseOneAtATime) {
  const DamagedCase& c = GetParam();
  Seed(c.exp, c.max, c.level, c.level);
  Start();
  const int level = store->Get(keys::currentLevel);
  // Widened to 64 bits because the TopLevel case starts at INT_MAX, where adding 1 in int would
  // overflow.
  EXPECT_LE(level, std::int64_t{c.level} + 1);
  EXPECT_GE(level, c.level);
  const float bar = Get<ui::Slider>("Canvas/Exp/Bar").value;
  EXPECT_TRUE(std::isfinite(bar));
  // Together with the upper bound this also rejects a NaN, since comparisons with it are false.
  EXPECT_GE(bar, 0.f);
  EXPECT_LE(bar, 1.f);

  auto& system = Get<ExpSystem>("Canvas/Exp");
  // Infinity and NaN go in before a normal gain, to show that neither spoils the stored values for
  // later calls. All three gains together may raise one level at most.
  system.GainExp(std::numeric_limits<float>::infinity());
  system.GainExp(std::nanf(""));
  system.GainExp(1.f);
  EXPECT_LE(store->Get(keys::currentLevel), std::int64_t{level} + 1);
  EXPECT_TRUE(std::isfinite(store->Get(keys::currentExp)));
  EXPECT_TRUE(std::isfinite(store->Get(keys::maxExp)));
  EXPECT_GT(store->Get(keys::maxExp), 0.f);
}

// TopLevel has a full bar but no higher int to move to, so the level must stay at INT_MAX. TopBar
// fills a bar of FLT_MAX, whose growth by 1.133 would no longer be finite.
INSTANTIATE_TEST_SUITE_P(
    Progress, DamagedStore,
    ::testing::Values(DamagedCase{"ZeroBar", 0, 0, 4}, DamagedCase{"NegativeBar", 5, -10, 4},
                      DamagedCase{"NoNumberBar", 5, std::nanf(""), 4},
                      DamagedCase{"NoNumberExp", std::nanf(""), 100, 4},
                      DamagedCase{"InfiniteExp", std::numeric_limits<float>::infinity(), 100, 4},
                      DamagedCase{"TopLevel", 500, 100, INT_MAX},
                      DamagedCase{"TopBar", FLT_MAX, FLT_MAX, 700}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Balance --------------------------------------------------------------------------------

class BalanceShown : public ProgressWorld,
                     public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(BalanceShown, MoneyWithThousandsSeparators) {
  const auto& [dollars, shown] = GetParam();
  store->Set(keys::dollar, dollars);
  Start();
  // The wait has to span at least five frames so that a refresh falls within it.
  Seconds(0.2f);
  EXPECT_EQ(Text("Canvas/Profile/Dollar"), shown);
  EXPECT_EQ(Text("Canvas/Profile/ProfileDollar"), std::to_string(dollars));
}

// -1234 checks that the sign is not counted as a digit when grouping. INT_MIN has no positive
// counterpart in int, so formatting by negating the int would overflow.
INSTANTIATE_TEST_SUITE_P(
    Progress, BalanceShown,
    ::testing::Values(std::pair{0, "0"}, std::pair{999, "999"}, std::pair{1000, "1,000"},
                      std::pair{1234567, "1,234,567"}, std::pair{-1234, "-1,234"},
                      std::pair{INT_MAX, "2,147,483,647"}, std::pair{INT_MIN, "-2,147,483,648"}));

TEST_F(ProgressWorld, BalanceFollowsTheStoreEveryFifthFrame) {
  store->Set(keys::fuel, 3);
  store->Set(keys::currentLevel, 7);
  Start();
  Seconds(0.2f);
  EXPECT_EQ(Text("Canvas/Profile/Fuel"), "3");
  EXPECT_EQ(Text("Canvas/Profile/Level"), "7");

  // Step to a frame that refreshes, then change the store right after it.
  while (engine->time().frameCount() % 5 != 0) engine->Frame(kFrame);
  // Changed just after a refresh, so the next four frames must still show the old fuel and the
  // fifth the new one.
  store->Set(keys::dollar, 42000);
  store->Set(keys::fuel, 8);
  for (int i = 0; i < 4; ++i) {
    engine->Frame(kFrame);
    EXPECT_EQ(Text("Canvas/Profile/Fuel"), "3") << "frame " << engine->time().frameCount();
  }
  engine->Frame(kFrame);
  EXPECT_EQ(engine->time().frameCount() % 5, 0);
  EXPECT_EQ(Text("Canvas/Profile/Fuel"), "8");
  EXPECT_EQ(Text("Canvas/Profile/Dollar"), "42,000");
}

TEST_F(ProgressWorld, WithoutThePlainMoneyTextTheRestStillShows) {
  // Must be set before Start, because BuildMenu reads it while the scene loads.
  withProfileDollar = false;
  store->Set(keys::dollar, 12345);
  Start();
  Seconds(0.2f);
  EXPECT_EQ(Text("Canvas/Profile/Dollar"), "12,345");
}

TEST_F(ProgressWorld, TestControlsMoveMoneyAndFuelButNotTheLevel) {
  store->Set(keys::dollar, 500);
  store->Set(keys::fuel, 4);
  store->Set(keys::currentLevel, 6);
  Start();

  Press("Canvas/Profile/FakeDollar");
  EXPECT_EQ(store->Get(keys::dollar), 10500);
  EXPECT_EQ(Text("Canvas/Profile/Dollar"), "10500") << "plain digits until the refresh";
  Press("Canvas/Profile/FakeFuel");
  EXPECT_EQ(store->Get(keys::fuel), 5);
  EXPECT_EQ(Text("Canvas/Profile/Fuel"), "5");
  // Despite its name this control takes one fuel: two presses bring 5 down to 3, and the stored
  // level stays 6.
  Press("Canvas/Profile/FakeLevel");
  Press("Canvas/Profile/FakeLevel");
  EXPECT_EQ(store->Get(keys::fuel), 3);
  EXPECT_EQ(Text("Canvas/Profile/Fuel"), "3");
  EXPECT_EQ(store->Get(keys::currentLevel), 6);
  Seconds(0.2f);
  EXPECT_EQ(Text("Canvas/Profile/Dollar"), "10,500");
}

// Near the limits the controls must clamp instead of wrapping: INT_MAX - 5 plus 10000 stops at
// INT_MAX, and taking one from INT_MIN leaves it there.
TEST_F(ProgressWorld, TestControlsStopAtTheEndsOfTheRange) {
  store->Set(keys::dollar, INT_MAX - 5);
  store->Set(keys::fuel, INT_MIN);
  Start();
  Press("Canvas/Profile/FakeDollar");
  Press("Canvas/Profile/FakeLevel");
  EXPECT_EQ(store->Get(keys::dollar), INT_MAX);
  EXPECT_EQ(store->Get(keys::fuel), INT_MIN);
  store->Set(keys::fuel, INT_MAX);
  // Lets a refresh pick up the directly written fuel before the button is pressed.
  Seconds(0.2f);
  Press("Canvas/Profile/FakeFuel");
  EXPECT_EQ(store->Get(keys::fuel), INT_MAX);
}

}  // namespace
}  // namespace tdk::test::progress
