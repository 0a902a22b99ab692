/*
 * Plays checkpoint contacts into a running race and checks the progress and standings that follow.
 * A contact reaches the car, which counts it if it is the checkpoint expected next; the ranking,
 * the car labels and the player's position text are then compared with exact strings. Race sets up
 * each scenario from scratch, and the tests reach cars through Player and Rival, whose order under
 * their parent stays fixed while the ranking changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "stage_world.h"

namespace tdk::test {
namespace {

class StandingsTest : public RaceWorld {
 protected:
  /// A race of the player alone (stage 21) or against the roster of `stage`.
  void Race(int stage, const std::string& name = "Duke", Layout layout = {}) {
    // The stage has to be stored before the load that reads it, and the roster must exist before
    // RaceStart copies it onto the grid.
    Career(0, stage, 1, name);
    Load(0, layout);
    RaceStart();
  }
  Checkpoints& Track() const {
    return *engine->Find("Waypoints Container")->GetComponent<Checkpoints>();
  }
  std::string Label(const NNCar& car) const { return car.tmpro->text; }
  std::string Position() const {
    return engine->FindWithTag("PlayerCarPosition")->GetComponent<ui::Text>()->text;
  }
};

struct NameCase {
  const char* name;
  int number;
  const char* next;  // with four checkpoints
};

TEST_F(StandingsTest, CheckpointNamesReadAsNumbersAndNameTheNextOne) {
  Race(21);
  ASSERT_EQ(Track().chk.size(), 4u);
  EXPECT_EQ(Track().chk[3]->Name(), "Waypoint 3");
  // Digits are joined across other characters, so "W1a2" reads as 12. The next number wraps to 0
  // once it reaches the count of four, as after 3 or 7. The largest int must wrap too, without
  // overflowing when one is added, and a number too big for int reads as -1.
  const NameCase cases[] = {
      {"Waypoint 0", 0, "Waypoint 1"},
      {"Waypoint 2", 2, "Waypoint 3"},
      {"Waypoint 3", 3, "Waypoint 0"},
      {"Waypoint 7", 7, "Waypoint 0"},
      {"W1a2", 12, "Waypoint 0"},
      {"Waypoint 2147483647", 2147483647, "Waypoint 0"},
      // No readable number: not a checkpoint, and no checkpoint follows it.
      {"Finish", -1, ""},
      {"", -1, ""},
      {"Waypoint 99999999999", -1, ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CallResult number = CallMethod(Track(), "ExtractNumberFromString", {Value(c.name)});
    ASSERT_TRUE(number.ok) << number.error;
    EXPECT_EQ(*number.result, Value(c.number));
    const CallResult next = CallMethod(Track(), "GetNextCheckpointName", {Value(c.name)});
    EXPECT_EQ(*next.result, Value(c.next));
    // The answer is also kept in this field, including the empty one for unreadable names.
    EXPECT_EQ(Track().NextCheckpointName, c.next);
  }
}

struct LapCase {
  int checkpoints;
  std::vector<int> touches;
  int passed;
  const char* nextcp;
};

TEST_F(StandingsTest, CarsCountCheckpointsOnlyInTrackOrderFromTheStartLine) {
  // In the third case 0 counts and makes 1 the expected one, so 2 is ignored; 1 and the second 2
  // then count, giving three passed and "Waypoint 3" next.
  const LapCase cases[] = {
      {4, {0, 1, 2, 3, 0}, 5, "Waypoint 1"},
      {4, {1, 2, 0}, 1, "Waypoint 1"},     // nothing counts before the start line
      {4, {0, 2, 1, 2}, 3, "Waypoint 3"},  // the early 2 is not counted, the later one is
      {4, {0, 0, 0}, 1, "Waypoint 1"},     // the start line counts once
      {2, {0, 1, 0, 1}, 4, "Waypoint 0"},
      {1, {0, 0, 0}, 3, "Waypoint 0"},  // one checkpoint: one count per contact
  };
  for (const LapCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.touches) + " of " + std::to_string(c.checkpoints));
    Race(21, "Duke", {.checkpoints = c.checkpoints});
    for (int n : c.touches) Touch(Player(), n);
    EXPECT_EQ(Player().checkpoints_passed, c.passed);
    EXPECT_EQ(Player().nextcp, c.nextcp);
  }
}

TEST_F(StandingsTest, EveryCheckpointContactRefreshesTheLabelCountedOrNot) {
  Race(21);
  Touch(Player(), 0);
  EXPECT_EQ(Label(Player()), "1 Duke");
  // A marker text tells a rewritten label from an untouched one, since the count and place do not
  // change here.
  Player().tmpro->text = "stale";
  Touch(Player(), 2);  // out of order
  EXPECT_EQ(Player().checkpoints_passed, 1);
  EXPECT_EQ(Label(Player()), "1 Duke");

  // The finish object carries its own tag instead of the checkpoint tag, so this contact must
  // leave the label alone.
  Player().tmpro->text = "stale";
  engine->DeliverTrigger(Player().gameObject(), Object("Waypoints Container/Finish"),
                         TriggerPhase::Enter);
  EXPECT_EQ(Label(Player()), "stale");
}

TEST_F(StandingsTest, AnUnreadableLastCheckpointStopsTheCountInsteadOfCrashing) {
  Race(21);
  Touch(Player(), 0);
  // Overwrites the stored name after the start line has already set "Waypoint 1" as next. The
  // contact with 1 therefore still counts, but no successor can be derived from "Start" and the
  // expected name becomes empty.
  ASSERT_FALSE(SetField(Player(), "checkpoint_name", Value("Start")));
  Touch(Player(), 1);
  EXPECT_EQ(Player().checkpoints_passed, 2);
  EXPECT_EQ(Player().nextcp, "");
  // An empty expected name matches no checkpoint, so a full further round adds nothing.
  for (int n : {2, 3, 0, 1}) Touch(Player(), n);
  EXPECT_EQ(Player().checkpoints_passed, 2);
}

TEST_F(StandingsTest, TiesKeepTheOrderOfThePreviousRanking) {
  Race(2);  // six rivals
  EXPECT_EQ(Standings(), "Leaderboard");
  const char* names[] = {"A", "B", "C", "D", "E", "F"};
  // Replaces the random names so that the ranking can be compared as exact text.
  for (std::size_t i = 0; i < 6; ++i) Rival(i).DriverName = names[i];
  const auto& car = engine->FindWithTag("leaderboard")->GetComponent<Leaderboard>()->car;
  ASSERT_EQ(car.size(), 7u);
  EXPECT_EQ(car[0].get(), &Player());

  // B leads with one checkpoint and the rest keep their order. When the player draws level he
  // stays second, and D, also on one, moves up only past those on zero. The player's second
  // checkpoint finally breaks the tie. An unstable sort could shuffle the equal cars.
  Touch(Rival(1), 0);
  EXPECT_EQ(Standings(), "1 B\n2 Duke <<<\n3 A\n4 C\n5 D\n6 E\n7 F\n");
  EXPECT_EQ(Label(Rival(1)), "1 B");
  EXPECT_EQ(Position(), "2");
  Touch(Player(), 0);  // level with B, who was ahead
  EXPECT_EQ(Standings(), "1 B\n2 Duke <<<\n3 A\n4 C\n5 D\n6 E\n7 F\n");
  EXPECT_EQ(Label(Player()), "2 Duke");
  Touch(Rival(3), 0);  // level with both, behind them
  EXPECT_EQ(Standings(), "1 B\n2 Duke <<<\n3 D\n4 A\n5 C\n6 E\n7 F\n");
  Touch(Player(), 1);
  EXPECT_EQ(Standings(), "1 Duke <<<\n2 B\n3 D\n4 A\n5 C\n6 E\n7 F\n");
  EXPECT_EQ(Position(), "1");
}

TEST_F(StandingsTest, AnEmptyPlayerNameStillMarksThePlayersLine) {
  Race(100, "");  // one rival
  Rival(0).DriverName = "Kaze";
  Touch(Player(), 0);
  // The two spaces surround the empty name: one follows the place, the other precedes the marker.
  EXPECT_EQ(Standings(), "1  <<<\n2 Kaze\n");
  EXPECT_EQ(Position(), "1");
}

TEST_F(StandingsTest, ARivalWithThePlayersNameIsMarkedTooAndTheLaterPlaceIsShown) {
  Race(100);
  Rival(0).DriverName = "Duke";
  // Racers are matched by name, so both lines carry the marker. The place is written for each
  // match and the second overwrites the first, which is why even the leading rival is labelled 2.
  Touch(Rival(0), 0);
  EXPECT_EQ(Standings(), "1 Duke <<<\n2 Duke <<<\n");
  EXPECT_EQ(Position(), "2");
  EXPECT_EQ(Label(Rival(0)), "2 Duke");
}

TEST_F(StandingsTest, TheFinishListFreezesTheStandingsAndHidesTheLiveList) {
  Race(100);
  Rival(0).DriverName = "Kaze";
  Touch(Player(), 0);
  Touch(Rival(0), 0);
  // A copy of the text, so later ranking updates cannot alter what the finish list is compared
  // with.
  const std::string atFinish = Standings();
  GameObject& finish = *engine->FindWithTag("LbFin");
  ASSERT_TRUE(CallMethod(*finish.GetComponent<leaderboardFinishUI>(), "GenerateLB", {}).ok);
  EXPECT_EQ(finish.GetComponent<ui::Text>()->text, atFinish);
  EXPECT_FALSE(Object("Leaderboard").ActiveSelf());

  // Hiding the live list does not stop its updates: Kaze, now on two checkpoints, passes the
  // player there while the finish text stays put.
  Touch(Rival(0), 1);  // the rivals drive on behind the panel
  EXPECT_EQ(Standings(), "1 Kaze\n2 Duke <<<\n");
  EXPECT_EQ(finish.GetComponent<ui::Text>()->text, atFinish);
}

TEST_F(StandingsTest, DriverNamesAreTwoSyllablesWithACapitalStart) {
  // Each syllable is a consonant group and a vowel group; a two-letter opening such as "SH" is
  // capitalised whole.
  const std::regex shape(
      "(B|C|D|F|G|H|J|K|L|M|N|P|Q|R|S|SH|ZH|T|V|W|X)(a|e|i|o|u|ae|y)"
      "(b|c|d|f|g|h|j|k|l|m|n|p|q|r|s|sh|zh|t|v|w|x)(a|e|i|o|u|ae|y)");
  Race(2);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_TRUE(std::regex_match(Rival(i).DriverName, shape)) << Rival(i).DriverName;
    // Before the first checkpoint contact a label holds the bare name, without a place.
    EXPECT_EQ(Label(Rival(i)), Rival(i).DriverName);
  }
  EXPECT_EQ(Player().DriverName, "Duke");
  // Load seeds the generator with a fixed default, so the same six names are drawn on every run
  // and this check cannot fail by chance.
  std::set<std::string> distinct;
  for (std::size_t i = 0; i < 6; ++i) distinct.insert(Rival(i).DriverName);
  EXPECT_EQ(distinct.size(), 6u) << "the standings tell racers apart by name";
  engine->random().Seed(5);
  const Value first = *CallMethod(Player(), "GenerateName", {}).result;
  engine->random().Seed(5);
  EXPECT_EQ(*CallMethod(Player(), "GenerateName", {}).result, first) << "repeatable under --seed";
  for (std::uint32_t seed : {1u, 2u, 77u}) {
    engine->random().Seed(seed);
    const CallResult name = CallMethod(Player(), "GenerateName", {});
    ASSERT_TRUE(name.ok);
    EXPECT_TRUE(std::regex_match(*name.result->As<std::string>(), shape));
  }
}

TEST_F(StandingsTest, AnEpisodeBeginStopsTheCarWhereItStarted) {
  Race(21);
  NNCar& car = Player();
  const Vec3 start = car.transform().Position();
  EXPECT_EQ(car.recall_position, start);
  // Position, rotation and velocity are all disturbed first, so that a reset missing one of them
  // is noticed.
  car.transform().SetPosition({40.f, 0.f, 90.f});
  car.transform().SetRotation(Quat::Euler({0.f, 90.f, 0.f}));
  car.rb->velocity = {3.f, 0.f, 12.f};
  ASSERT_TRUE(CallMethod(car, "OnEpisodeBegin", {}).ok);
  EXPECT_EQ(car.transform().Position(), start);
  EXPECT_EQ(car.transform().Rotation(), car.recall_rotation);
  EXPECT_EQ(car.rb->velocity, Vec3{});
}

}  // namespace
}  // namespace tdk::test
