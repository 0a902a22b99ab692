// The headless race and autoplay commands: `--race` prints every car's place and time, bad
// arguments end with a message and a failing status; the autoplay bot plays a fresh career.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/autoplay.h"
#include "state/map_table.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

// Checks the command line from outside and the autoplay bot from inside. The race tests run the
// built program through a shell and judge its exit status, output and error text, held in an
// Outcome; the autoplay test calls Autoplay on its own game world and compares the printed table
// with the player store. Both read the tables line by line with a regular expression, so a change
// to a column's format must be made here too. A status of -1 means no normal exit.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program to its end with both streams sent to files in a fresh temporary folder. The
// paths are quoted but args is not, so the shell splits it into separate arguments.
Outcome Torqueduke(const std::string& args) {
  const fs::path dir = MakeTempFolder("race-command");
  const fs::path out = dir / "out.txt", err = dir / "err.txt";
  const std::string command = "'" + (fs::path(TDK_BINARY_DIR) / "app" / "torqueduke").string() +
                              "' " + args + " > '" + out.string() + "' 2> '" + err.string() + "'";
  Outcome run;
  const int rc = std::system(command.c_str());
  // A process ended by a signal has no exit code and gives -1, which matches neither the 0 nor the
  // 2 the tests expect.
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  // A file that cannot be opened reads as an empty string.
  auto read = [](const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  run.out = read(out);
  run.err = read(err);
  // The folder goes only after both files have been read into the outcome.
  fs::remove_all(dir);
  return run;
}

TEST(RaceCommand, BadArgumentsEndWithAMessageAndAFailingStatus) {
  struct Case {
    const char* args;
    const char* message;
  };
  // Stages are refused on both sides of the range, and the two race options are each tried without
  // the other. The message need only occur somewhere in the error text.
  const Case cases[] = {
      {"--headless --race ATLANTIS --stage 3", "unknown map ATLANTIS"},
      {"--headless --race nuuk --stage 21", "unknown stage 21"},
      {"--headless --race nuuk --stage -1", "unknown stage -1"},
      {"--headless --race nuuk --stage 500", "unknown stage 500"},
      {"--headless --race NUUK", "--race MAP and --stage N go together"},
      {"--headless --stage 3", "--race MAP and --stage N go together"},
      {"--headless --race NUUK --stage two", "--stage takes a whole number"},
      {"--race NUUK --stage 2", "need --headless"},
      {"--headless --autoplay 0", "--autoplay takes a number of races"},
      {"--headless --race", "--race needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Torqueduke(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Nothing may reach standard output, so a script reading results never takes an error for a
    // table.
    EXPECT_EQ(run.out, "");
  }
}

TEST(RaceCommand, PrintsEveryCarsPlaceAndTimeInFinishingOrder) {
  const Outcome run = Torqueduke("--headless --race nuuk --stage 2 --seed 4");
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "NUUK stage 2: Victory");
  std::getline(lines, line);
  EXPECT_EQ(line, "pos  driver        car              time");
  // The groups are place, driver, car and time. The driver is one word, with " (you)" allowed
  // after it.
  const std::regex entry(
      R"(\s*(\d+)  (\S+(?: \(you\))?)\s+(player car \d+|pool \d+)\s+([\d.]+) s)");
  int position = 0;
  float previous = 0.f;
  std::vector<std::string> cars;
  // Stops at the "race time" line and leaves it in line for the checks after the loop.
  while (std::getline(lines, line) && line.rfind("race time", 0) != 0) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
    // Counting along demands places 1, 2, 3 and so on without a gap or repeat.
    EXPECT_EQ(std::stoi(m[1]), ++position);
    const float time = std::stof(m[4]);
    // Equal times are allowed; a smaller one would mean the rows are out of finishing order.
    EXPECT_GE(time, previous);
    previous = time;
    cars.push_back(m[3]);
  }
  // The player and Nuuk's stage-2 rivals, pool cars 9 to 5: the player first, then the
  // rivals, the most skilled of them (pool 9) ahead of the others.
  ASSERT_EQ(cars.size(), 6u);
  EXPECT_EQ(cars[0], "player car 0");
  EXPECT_EQ(cars[1], "pool 9");
  // Only the first two places are fixed, so the rivals are sorted by name before the comparison;
  // the player at the front is left out of the sort.
  std::sort(cars.begin() + 1, cars.end());
  EXPECT_EQ(cars, (std::vector<std::string>{"player car 0", "pool 5", "pool 6", "pool 7", "pool 8",
                                            "pool 9"}));
  ASSERT_EQ(line.rfind("race time ", 0), 0u) << line;
  // "race time " is 10 characters long, so the number starts at index 10; the tolerance covers
  // rounding in print.
  EXPECT_NEAR(std::stof(line.substr(10)), previous, 0.01f)
      << "the race ends with its last finisher";
}

class Autoplayed : public GameWorld {
 protected:
  Autoplayed() : GameWorld("autoplay", 2) {}
};

TEST_F(Autoplayed, AFreshCareerPlaysTheFirstRunThenItsRacesAndKeepsTheProgress) {
  std::ostringstream out;
  // The table goes to a string stream, which doubles as the failure message.
  ASSERT_EQ(Autoplay(game_, 3, out), 0) << out.str();
  std::istringstream lines(out.str());
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line,
            "race  map        stage  position  time      dollars  level  frame mean  frame max");
  const std::regex row(
      R"(\s*(\d+)  (\w+)\s+(\d+)  (\S+)\s+([\d.]+) s\s+(\d+)\s+(\d+)\s+([\d.]+) ms\s+([\d.]+) ms)");
  // Dollars and level are overwritten by each row, so after the loop they hold the last race's
  // values, while races counts the rows.
  int races = 0, dollars = 0, level = 0;
  while (std::getline(lines, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, row)) << line;
    EXPECT_EQ(std::stoi(m[1]), ++races);
    // The map column must be a scene name the engine knows.
    EXPECT_NE(game_.engine.Scenes().Find(m[2].str()), nullptr) << m[2];
    const int stage = std::stoi(m[3]);
    EXPECT_TRUE(stage >= 1 && stage <= 20) << stage;
    // The position is matched as any word and compared as text, so a row without a numeric place
    // still parses and fails here.
    EXPECT_EQ(m[4], "1") << "the autopilot wins its early races";
    // A wide band: it catches a race that ends at once or drags on, not small changes of pace.
    const float seconds = std::stof(m[5]);
    EXPECT_TRUE(seconds > 20.f && seconds < 150.f) << seconds;
    dollars = std::stoi(m[6]);
    level = std::stoi(m[7]);
    // The frames' wall time: a race's frames take some time, and none less than their mean.
    const double meanMs = std::stod(m[8]);
    EXPECT_GT(meanMs, 0.0) << line;
    EXPECT_GE(std::stod(m[9]), meanMs) << line;
  }
  EXPECT_EQ(races, 3);
  // What the table ends on is what the store keeps.
  PlayerStore& store = *game_.store;
  // The store must agree with the last row, so nothing may be paid or spent after it is printed.
  EXPECT_EQ(store.Get(keys::dollar), dollars);
  EXPECT_EQ(store.Get(keys::currentLevel), level);
  EXPECT_GT(level, 1);
  EXPECT_EQ(store.Get(keys::name), "Duke");
  EXPECT_NE(store.Get(keys::first), 0) << "the first run is behind it";
  // A win is counted under its own map, so the sum over the maps gives 3 wherever the bot chose to
  // race.
  int won = 0;
  for (const MapInfo& m : kMaps) won += store.Get(m.stage_counter);
  EXPECT_EQ(won, 3);
}

}  // namespace
}  // namespace tdk::test
