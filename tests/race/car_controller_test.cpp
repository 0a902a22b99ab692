/*
 * Plays races from the start to beyond the finish and checks what the player is left with: money,
 * experience, the map's stage counter, the end panels and the log. Each race goes through one
 * fixture helper that fills the store, starts the scene and runs to the race start; the tests then
 * push the car through named trigger volumes. The store is both input and result, so totals are
 * compared as starting value plus payout. The place is written into its label by hand, except in
 * the last test, where waypoint crossings decide it.
 */
#include <gtest/gtest.h>

#include "platform/engine/audio_source.h"
#include "state/map_table.h"
#include "tests/race/flow_world.h"

namespace tdk::test::flow {
namespace {

// Both balances start above zero, so a payout that replaced the saved total instead of adding to
// it would fail the comparison.
constexpr int kStartDollars = 1000;
constexpr float kStartExp = 10.f;

// A race on `map` at `stage`, the map's counter at `counter`, run to the start.
struct Race {
  // Scene and map are set separately, so a case can pair the ARENA scene with map 0 and read that
  // map's counter.
  const char* scene;
  int map;
  int stage;
  int counter;
};

class PlayerCarRace : public FlowWorld {
 protected:
  // Starts one race and hands back its carController. The store is filled before Start, so the
  // scene comes up with this race's money, map and stage. A second call in the same test
  // overwrites the totals left by the race before.
  carController& Run(const Race& race) {
    store->Set(keys::dollar, kStartDollars);
    store->Set(keys::currentExp, kStartExp);
    store->Set(keys::currentmap, race.map);
    store->Set(keys::stage, race.stage);
    // A map number the table lacks leaves no counter set here. Counter() needs the map to be
    // found, so a race that checks its counter must use a listed number.
    if (const MapInfo* map = FindMap(race.map)) store->Set(map->stage_counter, race.counter);
    Start(race.scene);
    return RunToRaceStart();
  }
  int Counter(int map) const { return store->Get(FindMap(map)->stage_counter); }
  int Generated() const { return Object("LbFin").GetComponent<StandInFinishUI>()->generated; }
};

// A win pays by stage, such as 7 x 1000 on Istanbul 7 or 3 x 500 on Alberta 3. On stage 8, second
// place pays 8 x 250 and third 8 x 200, while fifth place, an empty label and second place in
// versus get a flat 200.
TEST_F(PlayerCarRace, FinishPaysByPlaceAndStageOnce) {
  struct Case {
    const char* name;
    Race race;
    const char* line;  // volume crossed
    // One crossing of Finish ends the race, while LapLine takes two on stage 3 and three on stages
    // 8 and 102.
    int crossings;
    const char* place;
    int dollars;
    // "$ authored" is expected wherever the finish leaves a label's text alone. That includes the
    // Lose label when the flat 200 is paid.
    const char* winText;
    const char* loseText;
    float exp;
    // In these cases the counter moves only when the win is on the stage right after it: 6 becomes
    // 7 on stage 7, but 5 stays 5 on stage 3. Stage 20 leaves it at 19.
    int counterAfter;
    bool won;
  };
  const Case cases[] = {
      {"istanbul 7 first",
       {"ISTANBUL", 0, 7, 6},
       "Finish",
       1,
       "1",
       7000,
       "$7000",
       "$ authored",
       150,
       7,
       true},
      {"alberta 3 first",
       {"ALBERTA", 2, 3, 2},
       "LapLine",
       2,
       "1",
       1500,
       "$1500",
       "$ authored",
       100,
       3,
       true},
      {"alberta 8 first",
       {"ALBERTA", 2, 8, 7},
       "LapLine",
       3,
       "1",
       8000,
       "$8000",
       "$ authored",
       200,
       8,
       true},
      {"sahara 2 first",
       {"SAHARA", 4, 2, 1},
       "Finish",
       1,
       "1",
       2000,
       "$2000",
       "$ authored",
       150,
       2,
       true},
      {"stage 101 first",
       {"NEWYORK", 1, 101, 4},
       "Finish",
       1,
       "1",
       10000,
       "$10000",
       "$ authored",
       300,
       4,
       true},
      {"stage 102 lap first",
       {"ALBERTA", 2, 102, 4},
       "LapLine",
       3,
       "1",
       18000,
       "$18000",
       "$ authored",
       600,
       4,
       true},
      {"versus first",
       {"SAHARA", 0, 500, 3},
       "Finish",
       1,
       "1",
       8000,
       "$8000",
       "$ authored",
       150,
       3,
       true},
      {"stage 3 counter 5",
       {"ISTANBUL", 0, 3, 5},
       "Finish",
       1,
       "1",
       3000,
       "$3000",
       "$ authored",
       150,
       5,
       true},
      {"stage 20 counter 19",
       {"ISTANBUL", 0, 20, 19},
       "Finish",
       1,
       "1",
       20000,
       "$20000",
       "$ authored",
       150,
       19,
       true},
      {"second on 8", {"ISTANBUL", 0, 8, 7}, "Finish", 1, "2", 2000, "$0", "$2000", 0, 7, false},
      {"third on 8", {"ISTANBUL", 0, 8, 7}, "Finish", 1, "3", 1600, "$0", "$1600", 0, 7, false},
      {"fifth on 8", {"ISTANBUL", 0, 8, 7}, "Finish", 1, "5", 200, "$0", "$ authored", 0, 7, false},
      {"second in versus",
       {"NEWYORK", 1, 500, 2},
       "Finish",
       1,
       "2",
       200,
       "$0",
       "$ authored",
       0,
       2,
       false},
      {"second lap 8", {"ALBERTA", 2, 8, 7}, "LapLine", 3, "2", 2000, "$0", "$2000", 0, 7, false},
      {"label never written",
       {"ISTANBUL", 0, 4, 3},
       "Finish",
       1,
       "",
       200,
       "$0",
       "$ authored",
       0,
       3,
       false},
      // Outside the map scenes the label is not looked up: the place reads as empty.
      {"arena", {"ARENA", 0, 4, 3}, "Finish", 1, "1", 200, "$0", "$ authored", 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.race);
    // The label has to hold the place before the crossing, because the payout is worked out during
    // it.
    SetPlace(c.place);
    for (int i = 0; i < c.crossings; ++i) Enter(c.line);

    EXPECT_EQ(store->Get(keys::dollar), kStartDollars + c.dollars);
    EXPECT_FLOAT_EQ(store->Get(keys::currentExp), kStartExp + c.exp);
    EXPECT_EQ(Counter(c.race.map), c.counterAfter);
    EXPECT_EQ(Text("Canvas/Victory/Dollar"), c.winText);
    EXPECT_EQ(Text("Canvas/Lose/Dollar"), c.loseText);
    EXPECT_EQ(Object("Canvas/Victory").ActiveSelf(), c.won);
    EXPECT_EQ(Object("Canvas/Lose").ActiveSelf(), !c.won);
    EXPECT_EQ(Generated(), 1);
    EXPECT_FALSE(Object("VHK_Canvas/Gas").GetComponent<kit::TouchButton>()->pressed);
    EXPECT_TRUE(Object("VHK_Canvas/Handbrake").GetComponent<kit::TouchButton>()->pressed);
    EXPECT_TRUE(Object("Leaderboard").GetComponent<ui::Text>()->Enabled());

    // Rolling into the line again, or once more round the circuit, pays nothing more.
    const std::size_t lines = log.Count();
    Enter(c.line);
    Enter(c.line);
    EXPECT_EQ(store->Get(keys::dollar), kStartDollars + c.dollars);
    EXPECT_FLOAT_EQ(store->Get(keys::currentExp), kStartExp + c.exp);
    EXPECT_EQ(Counter(c.race.map), c.counterAfter);
    EXPECT_EQ(Generated(), 1);
    // The log position was taken just before the two extra crossings, so this counts their lines
    // alone.
    EXPECT_EQ(log.Since(lines).size(), 2u);
    EXPECT_TRUE(log.Contains("Finish already paid"));
  }
}

TEST_F(PlayerCarRace, LapLineFinishesOnlyOnTheLastLap) {
  struct Case {
    int stage;
    int crossingsBefore;  // crossings that only count the lap
  };
  // Stage 3 finishes on crossing 2 and stage 8 on crossing 3. The crossings before that must reach
  // the stage set-up as laps {1} and {1, 2} and pay nothing.
  for (const Case c : {Case{3, 1}, Case{8, 2}}) {
    SCOPED_TRACE(c.stage);
    Run({"ALBERTA", 2, c.stage, 0});
    SetPlace("1");
    std::vector<int> laps;
    for (int i = 1; i <= c.crossingsBefore; ++i) {
      Enter("LapLine");
      laps.push_back(i);
    }
    EXPECT_EQ(StageSetup().laps, laps);
    EXPECT_EQ(store->Get(keys::dollar), kStartDollars);
    EXPECT_FALSE(Flow().go);
    Enter("LapLine");
    EXPECT_TRUE(Object("Canvas/Victory").ActiveSelf());
  }
}

// Six crossings are twice the three that end stage 8, so a finish that merely came late would
// still show up here.
TEST_F(PlayerCarRace, LapCircuitWithStageZeroNeverFinishes) {
  Run({"ALBERTA", 2, 0, 0});
  SetPlace("1");
  for (int i = 0; i < 6; ++i) Enter("LapLine");
  EXPECT_EQ(StageSetup().laps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(store->Get(keys::dollar), kStartDollars);
  EXPECT_FALSE(Flow().go);
  EXPECT_EQ(Generated(), 0);
}

// First place on stage 5 with the counter at 4 would otherwise be a full win. GameOver runs before
// the crossing, so money, experience and counter must all stay put.
TEST_F(PlayerCarRace, FinishAfterTheTimeLimitRanOutPaysNothing) {
  Run({"ISTANBUL", 0, 5, 4});
  SetPlace("1");
  Flow().GameOver();
  Enter("Finish");
  EXPECT_EQ(store->Get(keys::dollar), kStartDollars);
  EXPECT_FLOAT_EQ(store->Get(keys::currentExp), kStartExp);
  EXPECT_EQ(Counter(0), 4);
  EXPECT_TRUE(Object("Canvas/GameOver").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/Victory").ActiveSelf());
  EXPECT_TRUE(log.Contains("Race already over, finish not paid"));
}

TEST_F(PlayerCarRace, PickupsPayEachOnceAlsoAfterTheRace) {
  carController& car = Run({"ISTANBUL", 0, 8, 0});
  auto* sound = engine->FindWithTag("PlayerCar")->GetComponent<AudioSource>();
  Enter("Pickup 0");
  EXPECT_EQ(store->Get(keys::dollar), kStartDollars + 100);
  EXPECT_FALSE(Object("Pickup 0").ActiveSelf());
  EXPECT_EQ(sound->playCount, 1);
  Enter("Pickup 0");  // already collected
  EXPECT_EQ(store->Get(keys::dollar), kStartDollars + 100);

  SetPlace("4");
  Enter("Finish");
  // The total is now 1000 + 100 for the pickup + 200 for fourth place.
  EXPECT_EQ(store->Get(keys::dollar), kStartDollars + 300);
  Enter("Pickup 1");
  EXPECT_EQ(store->Get(keys::dollar), kStartDollars + 400);
  // The controller holds a total of its own, which must still agree with the store after the race.
  EXPECT_EQ(car.dollar, kStartDollars + 400);
  EXPECT_EQ(sound->playCount, 2);

  Enter("Plane");
  EXPECT_FALSE(Object("Plane").ActiveSelf());
  EXPECT_EQ(store->Get(keys::dollar), kStartDollars + 400);
}

TEST_F(PlayerCarRace, RealStandingsDecideThePlaceThatPays) {
  // Set before Run, so the stage set-up is configured by the time the scene starts.
  setup.real = true;
  setup.pool = 8;
  store->Set(keys::name, std::string("Duke"));
  Run({"ALBERTA", 2, 3, 2});

  // The stage set-up's roster for Alberta 3, copied onto the grid in order.
  GameObject& rivals = Object("AICars");
  // ASSERT stops the test here on a wrong count, because the loop below indexes five children.
  ASSERT_EQ(rivals.Children().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // Names count down as the grid index goes up: index 0 is Car 6 and index 4 is Car 2.
    EXPECT_EQ(rivals.Children()[i]->Name(), "Car " + std::to_string(6 - i) + "(Clone)");
    EXPECT_EQ(rivals.Children()[i]->transform().Position(),
              Object("SpawnPoints/Spawn " + std::to_string(i)).transform().Position());
  }
  EXPECT_EQ(Text("Canvas/LapCounter/Text"), "Lap : 1 / 1");

  // One rival is a checkpoint ahead of the player.
  auto pass = [&](GameObject& car, int waypoint) {
    engine->DeliverTrigger(car, Object("Waypoints Container/Waypoint " + std::to_string(waypoint)),
                           TriggerPhase::Enter);
  };
  GameObject& leader = *rivals.Children()[0];
  GameObject& player = *engine->FindWithTag("PlayerCar");
  pass(leader, 0);
  pass(player, 0);
  // Both cars have waypoint 0 but the leader alone has waypoint 1, which puts the player second.
  pass(leader, 1);
  EXPECT_EQ(Text("PositionLabel"), "2");
  Frames(5);
  EXPECT_EQ(Text("PositionLabel/Suffix"), "nd");

  Enter("LapLine");
  EXPECT_FALSE(Flow().go);
  Enter("LapLine");
  EXPECT_EQ(store->Get(keys::dollar), kStartDollars + 3 * 250);
  EXPECT_EQ(Text("Canvas/Lose/Dollar"), "$750");
  EXPECT_TRUE(Object("Canvas/Lose").ActiveSelf());
  // The counter is one below the stage, yet second place is no win, so it does not move.
  EXPECT_EQ(Counter(2), 2);
  EXPECT_FALSE(Object("Canvas/LapCounter").ActiveSelf());
  EXPECT_FALSE(Object("Leaderboard").ActiveSelf());
  EXPECT_NE(Text("LbFin").find("2 Duke <<<"), std::string::npos) << Text("LbFin");
}

}  // namespace
}  // namespace tdk::test::flow
