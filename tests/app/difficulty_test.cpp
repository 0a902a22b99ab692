// How hard the career is, as `--race` measures it: with the starter car on the autopilot the
// best rival finishes well behind the player at stage 1 and close to it at stage 19, closing
// in between; and a keyboard player who only steers wins stage 1 on most maps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "app/race_runner.h"
#include "platform/kit/route.h"
#include "state/map_table.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

constexpr std::uint32_t kSeed = 1;  // as `torqueduke --headless --race MAP --stage N --seed 1`

// A person at the keyboard: the race holds the gas down, and every tenth of a second they
// look a little way down the road and hold left, right or neither.
class KeyboardPlayer : public Behaviour<KeyboardPlayer> {
 public:
  static constexpr std::string_view kTypeName = "KeyboardPlayer";
  static void Bind(Binder<KeyboardPlayer>&) {}
  void Update() override {
    Input& keys = engine().input();
    decideIn_ -= engine().time().deltaTime();
    if (decideIn_ > 0.f) return;
    decideIn_ += kDecideEvery;
    const GameObject* car = engine().FindWithTag("PlayerCar");
    if (car == nullptr || !route_.Refresh(engine(), nullptr)) return;
    const Vec3 at = car->transform().Position();
    int nearest = 0;
    for (int i = 1; i < route_.Size(); ++i) {
      if ((route_.Point(i) - at).Length() < (route_.Point(nearest) - at).Length()) nearest = i;
    }
    const Vec3 aim = route_.Point(std::min(nearest + kLookAhead, route_.Size() - 1)) - at;
    const Vec3 forward = car->transform().Forward();
    const float off = std::atan2(forward.z * aim.x - forward.x * aim.z,
                                 forward.x * aim.x + forward.z * aim.z) *
                      57.2957795f;  // degrees, + to the right
    keys.SetKey("RightArrow", off > kDeadBand);
    keys.SetKey("LeftArrow", off < -kDeadBand);
  }

 private:
  static constexpr float kDecideEvery = 0.1f;  // s
  static constexpr int kLookAhead = 2;         // waypoints
  static constexpr float kDeadBand = 3.f;      // degrees
  kit::Route route_;
  float decideIn_ = 0.f;
};

// One race in a game of its own, as the command runs it.
RaceReport Race(int map, int stage, bool keyboard) {
  const std::filesystem::path dir = MakeTempFolder("difficulty");
  RaceReport report;
  {
    Game game(HeadlessOptions(dir, kSeed), BuildScenes());
    game.log.SetEcho(false);
    game.drive.autopilot = !keyboard;
    report = RunRace(game, map, stage, 600.f, [&](Engine& engine) {
      if (keyboard) engine.ActiveScene()->CreateObject("Keyboard").AddComponent<KeyboardPlayer>();
    });
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return report;
}

// Per cent the best rival's time lies behind the player's (negative: ahead of it).
float BestRivalBehind(const RaceReport& report) {
  float player = std::numeric_limits<float>::quiet_NaN();
  float best = std::numeric_limits<float>::infinity();
  for (const RaceEntry& e : report.entries) {
    if (!e.time) continue;
    if (e.player) {
      player = *e.time;
    } else {
      best = std::min(best, *e.time);
    }
  }
  return (best / player - 1.f) * 100.f;
}

TEST(Difficulty, TheBestRivalClosesInOnTheAutopilotFromStageOneToStageNineteen) {
  std::vector<float> first, middle, last;
  for (int map = 0; map < kMapCount; ++map) {
    SCOPED_TRACE(kMaps[static_cast<std::size_t>(map)].scene);
    first.push_back(BestRivalBehind(Race(map, 1, false)));
    middle.push_back(BestRivalBehind(Race(map, 11, false)));
    last.push_back(BestRivalBehind(Race(map, 19, false)));
    EXPECT_GE(first.back(), 10.f) << "stage 1";
    EXPECT_LE(first.back(), 30.f) << "stage 1";
    EXPECT_LE(std::fabs(last.back()), 5.f) << "stage 19";
  }
  auto mean = [](const std::vector<float>& v) {
    return std::accumulate(v.begin(), v.end(), 0.f) / static_cast<float>(v.size());
  };
  EXPECT_GT(mean(first), mean(middle)) << "closing in by stage 11";
  EXPECT_GT(mean(middle), mean(last)) << "and on to stage 19";
}

TEST(Difficulty, AKeyboardPlayerSteeringAloneWinsStageOneOnMostMaps) {
  int won = 0;
  for (int map = 0; map < kMapCount; ++map) {
    const RaceReport report = Race(map, 1, true);
    SCOPED_TRACE(report.scene);
    EXPECT_FALSE(report.entries.empty());
    if (report.result == "Victory") ++won;
    std::cout << report.scene << " stage 1 by keyboard: " << report.result << ", best rival "
              << BestRivalBehind(report) << " % behind\n";
  }
  EXPECT_GE(won * 2, kMapCount + 1) << won << " of " << kMapCount << " won";
}

}  // namespace
}  // namespace tdk::test
