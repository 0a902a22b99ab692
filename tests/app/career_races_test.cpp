// Whole career races, watched to the last finisher as `--race` runs them: every car of every
// stage reaches the finish, each counting every checkpoint once, the faster pool cars mostly
// ahead; the same seed races the same race; the time trials' limits part good and slow drivers.

#include <gtest/gtest.h>

#include <map>

#include "app/race_runner.h"
#include "content/track.h"
#include "platform/kit/kit.h"
#include "race/LevelController.h"
#include "state/map_table.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

// The sanitized build races a sample of the stages; the Release build all of them.
#ifdef TDK_SAMPLE_CAREER
constexpr int kStages[] = {1, 5, 11, 20};
#else
constexpr int kStages[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
#endif

int PoolIndex(const RaceEntry& e) { return std::stoi(e.car.substr(e.car.rfind(' ') + 1)); }

// Checkpoints a car counts from the start crossing to its finish.
int Needed(int map, int stage) {
  const MapInfo& info = kMaps[static_cast<std::size_t>(map)];
  std::string file = std::string(info.scene) + ".json";
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Log log;
  const auto track = LoadTrack(TrackFolder() / file, log);
  const int n = static_cast<int>(track->points.size());
  return track->circuit ? 1 + (stage > 5 ? 2 : 1) * n : n;
}

class CareerRaces : public GameWorld, public ::testing::WithParamInterface<int> {
 protected:
  CareerRaces() : GameWorld("career", 11) {}
};

TEST_P(CareerRaces, EveryCarOfEveryStageFinishesHavingCountedEachCheckpointOnce) {
  const int map = GetParam();
  game_.store->Set(keys::selectCar, 10);  // a car bought early in the career
  int ordered = 0, reversed = 0;
  std::vector<int> lost;  // stages the player did not win
  for (const int stage : kStages) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const RaceReport report = RunRace(game_, map, stage);
    const bool trial = stage == 5 || stage == 10 || stage == 15;
    // The player and four to six rivals; alone in a time trial.
    if (trial) {
      EXPECT_EQ(report.entries.size(), 1u);
    } else {
      EXPECT_GE(report.entries.size(), 5u);
      EXPECT_LE(report.entries.size(), 7u);
    }
    const int needed = Needed(map, stage);
    std::vector<int> finishers;
    for (const RaceEntry& e : report.entries) {
      SCOPED_TRACE(e.car);
      ASSERT_TRUE(e.time.has_value()) << "no finish after " << report.raceSeconds << " s";
      EXPECT_EQ(e.checkpoints, needed);
      if (!e.player) finishers.push_back(PoolIndex(e));
    }
    if (report.result != "Victory") lost.push_back(stage);
    for (std::size_t a = 0; a < finishers.size(); ++a) {
      for (std::size_t b = a + 1; b < finishers.size(); ++b) {
        if (finishers[a] > finishers[b]) ++ordered;
        if (finishers[a] < finishers[b]) ++reversed;
      }
    }
  }
  // The autopilot drives the player's car flat out and wins most stages; the late stages' rivals
  // run close to its pace, so a knock in the pack may cost it one now and then.
  EXPECT_LE(lost.size() * 4, std::size(kStages)) << ::testing::PrintToString(lost) << " lost";
  // Skill rises with the pool index, and the order of the finishers follows it, bar the places
  // swapped in a tussle (a stage's rivals are a few per cent apart in pace).
  EXPECT_GE(ordered, 2 * reversed) << ordered << " pairs in skill order, " << reversed << " not";
}

// Named after the map scenes.
std::string MapName(const ::testing::TestParamInfo<int>& param) {
  return std::string(kMaps[static_cast<std::size_t>(param.param)].scene);
}

INSTANTIATE_TEST_SUITE_P(Maps, CareerRaces, ::testing::Range(0, kMapCount), MapName);

class SameSeed : public ::testing::Test {};

TEST_F(SameSeed, RacesTheSameRaceAndAnotherSeedDrawsOtherNames) {
  auto race = [](std::uint32_t seed) {
    const auto dir = MakeTempFolder("seed");
    Game game(HeadlessOptions(dir, seed), BuildScenes());
    game.log.SetEcho(false);
    RaceReport report = RunRace(game, 4, 12);
    std::filesystem::remove_all(dir);
    return report;
  };
  const RaceReport a = race(5), b = race(5), c = race(6);
  ASSERT_EQ(a.entries.size(), 7u);
  ASSERT_EQ(b.entries.size(), a.entries.size());
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    EXPECT_EQ(a.entries[i].driver, b.entries[i].driver);
    EXPECT_EQ(a.entries[i].car, b.entries[i].car);
    EXPECT_EQ(a.entries[i].time, b.entries[i].time);
  }
  EXPECT_EQ(a.raceSeconds, b.raceSeconds);
  bool differs = false;
  for (std::size_t i = 0; i < a.entries.size(); ++i)
    differs |= a.entries[i].driver != c.entries[i].driver;
  EXPECT_TRUE(differs) << "the seed draws the rivals' names";
}

// The time trials' limits: a car driven flat out beats each of them; one kept to the pace of
// the slowest pool car does not.
class TimeTrials : public GameWorld {
 protected:
  TimeTrials() : GameWorld("trials", 3) {}
};

TEST_F(TimeTrials, LimitsAreReachedByAGoodDriverAndNotByASlowOne) {
  const std::vector<int> trialStages = [] {
    std::vector<int> out;
    for (const int s : kStages)
      if (s == 5 || s == 10 || s == 15) out.push_back(s);
    return out;
  }();
  for (int map = 0; map < kMapCount; ++map) {
    for (const int stage : trialStages) {
      for (const bool slow : {false, true}) {
        SCOPED_TRACE(std::string(kMaps[static_cast<std::size_t>(map)].scene) + " stage " +
                     std::to_string(stage) + (slow ? " slow" : " flat out"));
        // A mid-catalogue car, or the same car held to the slowest rival's cruise.
        game_.store->Set(keys::selectCar, 20);
        const RaceReport report = RunRace(game_, map, stage, 300.f, [&](Engine& engine) {
          if (!slow) return;
          for (const auto& car : engine.FindByPath("VHK_Canvas/Garage")->Children()) {
            car->GetComponent<kit::PlayerDriver>()->cruiseSpeed = 16.f;
          }
        });
        EXPECT_EQ(report.result, slow ? "GameOver" : "Victory");
      }
    }
  }
}

}  // namespace
}  // namespace tdk::test
