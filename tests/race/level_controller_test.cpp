/*
 * Checks what the stage set-up makes of the stored map and stage: roster, time limit, laps,
 * police, sound and start event, and how a limit then runs down to game over. Career writes the
 * choice and must come before Load, which brings up the scene with the set-up done. Roster() gives
 * the rivals as pool indices, while AiCars holds the cars themselves. Events pile up over the
 * cases of a test, so the loops remember how many had been sent before each load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "race/LevelController.h"
#include "stage_world.h"

namespace tdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LevelControllerTest : public RaceWorld {
 protected:
  /// The value of the first event of that name sent after the first `since` events.
  std::optional<float> StartEvent(std::string_view name, std::size_t since = 0) const {
    const auto& events = analytics.Events();
    for (std::size_t i = since; i < events.size(); ++i) {
      if (events[i].name == name) return events[i].value;
    }
    // An empty result equals no number, so a missing event fails the comparison instead of passing
    // as stage 0.
    return std::nullopt;
  }
};

// The rivals are pool indices in starting order: entry i takes spawn point i.
struct RosterCase {
  int map;
  int stage;
  std::vector<int> roster;
};

// The order counts as well as the members: map 5 stage 3 must give 6, 5, 4, 2, 3, which a sorted
// roster would not match. None of these stages has a limit, so StageTime must not be pending, and
// each load sends exactly one event with the stage as its value.
TEST_F(LevelControllerTest, EveryMapRacesItsTableRosterAndSendsItsStartEvent) {
  const RosterCase cases[] = {
      {0, 1, {5, 4, 3, 2, 1, 0}},
      {0, 11, {19, 18, 17, 16, 15, 14}},
      {0, 20, {45, 44, 43, 42, 41, 40}},
      {0, 101, {40}},
      {1, 1, {3, 2, 1, 0}},
      {1, 4, {8, 7, 5, 4, 3}},
      {1, 20, {48, 47, 45, 44, 39, 38}},
      {1, 102, {34}},
      {2, 6, {11, 10, 9, 8, 7, 6}},
      {2, 13, {19, 18, 17, 16, 15, 13}},
      {2, 18, {42, 41, 40, 39, 38, 37}},
      {2, 100, {23}},
      {3, 3, {11, 10, 9, 8, 7}},
      {3, 12, {28, 26, 24, 23, 21, 20}},
      {3, 19, {37, 36, 35, 34, 33, 32}},
      {3, 102, {37}},
      {4, 4, {14, 12, 11, 10, 9}},
      {4, 9, {24, 22, 20, 18, 15}},
      {4, 16, {34, 32, 31, 30, 29, 28}},
      {4, 100, {32}},
      {5, 3, {6, 5, 4, 2, 3}},
      {5, 14, {24, 23, 21, 20, 18, 17}},
      {5, 20, {35, 34, 33, 32, 31, 30}},
      {5, 101, {29}},
  };
  for (const RosterCase& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " stage " + std::to_string(c.stage));
    Career(c.map, c.stage);
    const std::size_t sent = analytics.Events().size();
    Load(c.map);
    EXPECT_EQ(Roster(), c.roster);
    EXPECT_FALSE(Level().IsInvoking("StageTime"));
    ASSERT_EQ(analytics.Events().size(), sent + 1);
    EXPECT_EQ(analytics.Events()[sent].name, kMaps[static_cast<std::size_t>(c.map)].race_event);
    EXPECT_EQ(analytics.Events()[sent].value, static_cast<float>(c.stage));
  }
}

// Stage 4 of map 5 lists car 6 as entries 1 and 2, so AiCars holds the same object twice. The
// position therefore has to be taken per entry when the copies are made; kept on the shared car,
// it would put both copies on one spot.
TEST_F(LevelControllerTest, RosterEntriesStandOnTheirOwnSpawnPoints) {
  Career(5, 4);  // pool car 6 twice
  Load(5);
  ASSERT_THAT(Roster(), ElementsAre(7, 6, 6, 4, 3));
  EXPECT_EQ(Level().AiCars[1], Level().AiCars[2]);
  RaceStart();
  const auto& copies = engine->FindWithTag("AICars")->Children();
  ASSERT_EQ(copies.size(), 5u);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const Transform& spawn = Level().spawnPoints[i]->transform();
    EXPECT_EQ(copies[i]->transform().Position(), spawn.Position()) << "entry " << i;
    EXPECT_EQ(copies[i]->transform().Rotation(), spawn.Rotation()) << "entry " << i;
  }
  EXPECT_NE(copies[1]->transform().Position(), copies[2]->transform().Position());
}

// The limit is in seconds.
struct TrialCase {
  int map;
  int stage;
  float limit;
};

// A trial has no rivals and only schedules its count here: StageTime is pending after the load,
// and the limit is already set in full.
TEST_F(LevelControllerTest, TimeTrialsRaceAloneAgainstTheirLimitWithTheTrialSound) {
  const TrialCase cases[] = {{0, 5, 90},   {0, 10, 75}, {1, 15, 55}, {2, 5, 70},
                             {2, 10, 120}, {3, 15, 50}, {4, 10, 60}, {5, 10, 65}};
  for (const TrialCase& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " stage " + std::to_string(c.stage));
    Career(c.map, c.stage);
    Load(c.map);
    EXPECT_THAT(Level().AiCars, IsEmpty());
    EXPECT_EQ(Level().rtime, c.limit);
    EXPECT_TRUE(Level().IsInvoking("StageTime"));
    EXPECT_EQ(Sound().playCount, 1);
    EXPECT_TRUE(Sound().Enabled());
  }
}

TEST_F(LevelControllerTest, IstanbulStageFiveShowsTheLimitSevenSecondsAfterTheSetUp) {
  Career(0, 5);
  Load(0);
  const double setUp = engine->time().timeExact();
  EXPECT_THAT(Level().AiCars, IsEmpty());
  EXPECT_EQ(Level().rtime, 90.f);
  EXPECT_TRUE(Level().police->ActiveSelf());
  EXPECT_EQ(StartEvent("Istanbul-StartRace"), 5.f);

  // Just short of the 7 s delay nothing may show or count. The loop below then steps to the frame
  // that starts the count, which can miss the exact time by about a frame.
  RunFor(6.9f);
  EXPECT_FALSE(Level().rtimeObj->ActiveSelf());
  EXPECT_FALSE(Level().rtimeBool);
  EXPECT_EQ(Level().rtime, 90.f);
  while (!Level().rtimeBool) Frames(1);
  EXPECT_NEAR(engine->time().timeExact() - setUp, 7.0, 1.5 * kFrame);
  EXPECT_TRUE(Level().rtimeObj->ActiveSelf());
  RunFor(1.f);
  EXPECT_NEAR(Level().rtime, 89.f, 2 * kFrame);
  EXPECT_EQ(Level().rtimeText->text, "89");
}

struct SoundCase {
  int map;
  int stage;
  int plays;
};

// Trials play the sound once, here stage 5 of map 3. Stage 1 of map 4 plays it without being a
// trial, and stage 2 shows that the exception covers that single stage.
TEST_F(LevelControllerTest, SoundPlaysForTrialsAndSaharaStageOneOnly) {
  const SoundCase cases[] = {{4, 1, 1}, {4, 2, 0}, {0, 1, 0}, {3, 5, 1}, {4, 500, 0}};
  for (const SoundCase& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " stage " + std::to_string(c.stage));
    Career(c.map, c.stage);
    Load(c.map);
    EXPECT_EQ(Sound().playCount, c.plays);
  }
}

struct PoliceCase {
  int map;
  int stage;
  bool shown;
};

// Maps 0 and 1 hide the police on stage 1 and show them from stage 2, up to stage 500. The other
// maps keep them hidden on later stages too.
TEST_F(LevelControllerTest, PoliceJoinIstanbulAndNewYorkFromStageTwo) {
  const PoliceCase cases[] = {{1, 1, false},  {1, 2, true},  {0, 1, false}, {0, 5, true},
                              {0, 500, true}, {2, 3, false}, {5, 7, false}, {3, 100, false}};
  for (const PoliceCase& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " stage " + std::to_string(c.stage));
    Career(c.map, c.stage);
    Load(c.map);
    EXPECT_EQ(Level().police->ActiveSelf(), c.shown);
  }
}

TEST_F(LevelControllerTest, NewYorkStageOneRacesFourWithoutPolice) {
  Career(1, 1);
  Load(1);
  EXPECT_THAT(Roster(), ElementsAre(3, 2, 1, 0));
  EXPECT_FALSE(Level().police->ActiveSelf());
}

struct LapCase {
  int stage;
  int maxlap;
};

// Stages 5 and 6 are the two sides of the change from one lap to two; 0 and 500 show that the rule
// also covers stages outside the normal run.
TEST_F(LevelControllerTest, AlbertaRunsOneLapUpToStageFiveAndTwoAfter) {
  const LapCase cases[] = {{0, 1}, {5, 1}, {6, 2}, {20, 2}, {500, 2}};
  for (const LapCase& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    Career(2, c.stage);
    Load(2);
    EXPECT_EQ(Level().maxlap, c.maxlap);
    EXPECT_TRUE(Level().lapObj->ActiveSelf());
    EXPECT_EQ(Level().lapText->text, "Lap : 1 / " + std::to_string(c.maxlap));
  }
  // Uses the scene left by the last row, stage 500, whose two laps give the "/ 2" in the text.
  CallMethod(Level(), "LapUpgrade", {Value(2)});
  EXPECT_EQ(Level().lapText->text, "Lap : 2 / 2");
}

TEST_F(LevelControllerTest, AlbertaStageFiveIsATrialOfSeventySecondsOverOneLap) {
  Career(2, 5);
  Load(2);
  EXPECT_EQ(Level().maxlap, 1);
  EXPECT_EQ(Level().lapText->text, "Lap : 1 / 1");
  EXPECT_EQ(Level().rtime, 70.f);
  EXPECT_THAT(Level().AiCars, IsEmpty());
}

// The tables cover stages 1 to 20 and 100 to 102, so 0, 21, 99 and 103 lie just outside their
// edges. Such a stage gets no rivals and no limit, but its start event still goes out with the
// stage number.
TEST_F(LevelControllerTest, OffTableStagesRaceAloneWithoutLimit) {
  for (int stage : {0, 21, 99, 103, 499, -3}) {
    for (int map = 0; map < kMapCount; ++map) {
      SCOPED_TRACE("map " + std::to_string(map) + " stage " + std::to_string(stage));
      Career(map, stage);
      const std::size_t sent = analytics.Events().size();
      Load(map);
      EXPECT_THAT(Level().AiCars, IsEmpty());
      EXPECT_FALSE(Level().IsInvoking("StageTime"));
      // The search starts after the earlier events because previous stages sent the same event
      // name for this map, and the first match would be an old one.
      EXPECT_EQ(StartEvent(kMaps[static_cast<std::size_t>(map)].race_event, sent),
                static_cast<float>(stage));
    }
  }
}

TEST_F(LevelControllerTest, AMapOutsideTheTableRunsNoBranch) {
  Career(7, 1);
  Load(7);
  EXPECT_THAT(Level().AiCars, IsEmpty());
  EXPECT_THAT(analytics.Events(), IsEmpty());
  EXPECT_FALSE(Level().police->ActiveSelf());
}

// The bounds are pool indices, after any cut to the pool size.
struct VersusCase {
  int map;
  int level;
  int firstMin, firstMax;    // inclusive
  int secondMin, secondMax;  // -1: no second rival
  int pool;
};

// Up to level 30 the first rival comes from the level to nine above it: level 12 gives 12 to 21,
// level 30 gives 30 to 39. Above 30 the range is fixed at 25 to 39. Sahara adds a second rival,
// which at level 45 falls past the pool of 40 and becomes its last car, 39.
TEST_F(LevelControllerTest, VersusDrawsRivalsFromThePlayerLevel) {
  const VersusCase cases[] = {
      {4, 12, 12, 21, 12, 21, 49},  // Sahara: two rivals, drawn independently
      {0, 35, 25, 39, -1, -1, 49},  // above level 30: one rival from 25..39
      {1, 30, 30, 39, -1, -1, 49},
      {4, 45, 25, 39, 39, 39, 40},  // the second Sahara rival past the pool races its last car
      {2, 0, 0, 9, -1, -1, 49},
  };
  for (const VersusCase& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " level " + std::to_string(c.level));
    std::set<std::pair<int, int>> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      Career(c.map, kVersusStage, c.level);
      Load(c.map, {.pool = c.pool}, seed);
      const std::vector<int> roster = Roster();
      ASSERT_EQ(roster.size(), c.secondMin < 0 ? 1u : 2u);
      EXPECT_GE(roster[0], c.firstMin);
      EXPECT_LE(roster[0], c.firstMax);
      if (c.secondMin >= 0) {
        EXPECT_GE(roster[1], c.secondMin);
        EXPECT_LE(roster[1], c.secondMax);
      }
      seen.insert({roster[0], roster.size() > 1 ? roster[1] : -1});
    }
    // Forty seeds over ten or more values each: a fixed pick would show as one pair.
    EXPECT_GT(seen.size(), 5u);
  }
}

// The last index of a pool of 40 is 39, so 48, 47, 45 and 44 all become 39 while 39 and 38 stay.
// The grid has only three points, yet all six rivals must be copied.
TEST_F(LevelControllerTest, RostersPastTheEndOfASmallPoolRaceItsLastCar) {
  Career(1, 20);  // 48, 47, 45, 44, 39, 38 into a pool of 40 and a grid of three
  Load(1, {.pool = 40, .spawns = 3});
  EXPECT_THAT(Roster(), ElementsAre(39, 39, 39, 39, 39, 38));
  RaceStart();
  EXPECT_EQ(engine->FindWithTag("AICars")->Children().size(), 6u);

  Career(4, kVersusStage, 2147483647);  // a level that would overflow a plain sum
  Load(4, {.pool = 40});
  EXPECT_THAT(Roster(), ElementsAre(::testing::Lt(40), 39));

  // An empty pool has no last car to fall back on, so the roster must come out empty.
  Career(0, 1);
  Load(0, {.pool = 0});
  EXPECT_THAT(Level().AiCars, IsEmpty());
}

TEST_F(LevelControllerTest, TheMenuMusicDiesWithTheRaceSetUp) {
  Career(0, 1);
  Load(0);
  GameObject& music = engine->ActiveScene()->CreateObject("MenuMusic");
  music.SetTag("MenuMusic");
  engine->DontDestroyOnLoad(music);
  // The reference turns false once the object is destroyed, which lets the test ask about it after
  // that point.
  const Ref<GameObject> kept(&music);
  engine->LoadScene("NEWYORK");
  // This frame only loads the new scene. The music is marked to survive loading, so finding it
  // alive here shows that its later end comes from the set-up and not from the load.
  Frames(1);
  ASSERT_TRUE(kept);
  Frames(1);  // the set-up starts and destroys it at the end of its frame
  EXPECT_FALSE(kept);
}

struct RoundingCase {
  float remaining;
  const char* shown;
};

// A half goes to the even neighbour: 2.5 shows 2, 3.5 shows 4 and 89.5 shows 90. The text changes
// only on frames divisible by three, so each case lines up with such a frame, clears the text, and
// expects two idle frames before the refresh.
TEST_F(LevelControllerTest, TheLimitShowsWholeSecondsHalvesToEvenOnEveryThirdFrame) {
  Career(0, 5);
  Load(0);
  // Started directly, which skips the 7 s delay.
  CallMethod(Level(), "StageTime", {});
  engine->time().SetTimeScale(0.f);  // paused: the count holds, the display still refreshes
  const RoundingCase cases[] = {{2.5f, "2"}, {3.5f, "4"}, {0.5f, "0"},  {1.5f, "2"},
                                {2.4f, "2"}, {2.6f, "3"}, {89.5f, "90"}};
  for (const RoundingCase& c : cases) {
    SCOPED_TRACE(c.remaining);
    while (engine->time().frameCount() % 3 != 0) Frames(1);
    Level().rtime = c.remaining;
    Level().rtimeText->text = "";
    Frames(2);  // frames 1 and 2 after a multiple of 3 leave the display alone
    EXPECT_EQ(Level().rtimeText->text, "");
    Frames(1);
    EXPECT_EQ(Level().rtimeText->text, c.shown);
  }
  // The case of 0.5 displayed "0", but time was left over, and a shown zero alone must not end the
  // race.
  EXPECT_EQ(GameOvers(), 0);
}

TEST_F(LevelControllerTest, ExpiryCallsGameOverOnceAndHidesTheDisplays) {
  Career(2, 5);  // Alberta: the lap counter is up as well
  Load(2);
  while (!Level().rtimeBool) Frames(1);
  // Shortens the wait: 0.2 s left runs out within the next half second instead of after 70 s. The
  // further 5 s then show that the expiry is not reported again.
  Level().rtime = 0.2f;
  RunFor(0.5f);
  EXPECT_EQ(GameOvers(), 1);
  EXPECT_FALSE(Level().rtimeBool);
  EXPECT_FALSE(Level().rtimeObj->ActiveSelf());
  EXPECT_FALSE(Level().lapObj->ActiveSelf());
  EXPECT_EQ(Level().rtimeText->text, "0");
  RunFor(5.f);
  EXPECT_EQ(GameOvers(), 1);
}

// Stage 10 of map 0 allows 75 s. After 8 s the count has been running for about one, so another 80
// s would pass zero if CloseUI had merely hidden the display.
TEST_F(LevelControllerTest, ARaceEndedFirstStopsTheLimitForGood) {
  Career(0, 10);
  Load(0);
  RunFor(8.f);
  ASSERT_TRUE(Level().rtimeBool);
  CallMethod(Level(), "CloseUI", {});
  EXPECT_FALSE(Level().rtimeObj->ActiveSelf());
  EXPECT_FALSE(Level().rtimeText->Enabled());
  RunFor(80.f);
  EXPECT_EQ(GameOvers(), 0);

  // Ended before the delayed start: the limit never begins.
  Career(0, 10);
  Load(0);
  CallMethod(Level(), "CloseUI", {});
  // The delayed start would have come after 7 s, well inside this run, so the flag still being
  // false shows that CloseUI also cancels a count that has not begun.
  RunFor(80.f);
  EXPECT_FALSE(Level().rtimeBool);
  EXPECT_FALSE(Level().rtimeObj->ActiveSelf());
  EXPECT_EQ(GameOvers(), 0);
}

}  // namespace
}  // namespace tdk::test
