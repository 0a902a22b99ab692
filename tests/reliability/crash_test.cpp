// A scripted career in the real executable, killed with SIGKILL at random moments and started
// again on the same folder: whatever the game acknowledged must be there after the restart,
// and the two save files must hold whole documents, the old or the new. Every other life is
// killed at a random instant inside a purchase or a milestone claim, and the restart must show
// the whole of it or none: dollars spent exactly when the car is owned, the reward paid
// exactly when the milestone is claimed.
//
// TDK_CRASH_KILLS sets the number of kills (20 by default, 400 for the full run);
// TDK_CRASH_SEED repeats a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/game_process.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;
using Clock = GameProcess::Clock;
using std::chrono::milliseconds;

constexpr int kCars = 41;
constexpr int kMilestones = 50;
constexpr const char* kCountKey = "crash.count";
constexpr const char* kTextKey = "crash.text";
constexpr const char* kFloatKey = "crash.half";
constexpr const char* kMilestoneButton = "Canvas/Milestones/MilestonePanel/List/Content/";
constexpr int kPurchaseDollars = 100'000'000;
constexpr int kClaimDollars = 1000;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Json StoreSet(const char* key, const char* type, Json value) {
  return {{"op", "store.set"}, {"key", key}, {"type", type}, {"value", std::move(value)}};
}
Json StoreGet(const char* key, const char* type) {
  return {{"op", "store.get"}, {"key", key}, {"type", type}};
}

// The text written with count n: its length varies, so a torn write could not hide.
std::string TextOf(int n) { return "v" + std::to_string(n) + std::string(n % 4000, 'x'); }

// What the game has acknowledged, and what was on its way when the kill came.
struct Model {
  // The counter n whose values each of the three keys holds, as acknowledged, and the one
  // on its way: the text, the float and the counter itself are written in that order.
  std::array<int, 3> values{};
  std::array<std::optional<int>, 3> sentValues;
  std::set<int> cars;  // catalogue positions bought since the last acknowledged reset
  std::optional<int> sentCar;
  bool sentCarReset = false;
  std::set<int> claims;  // levels claimed since the last acknowledged clear
  std::optional<int> sentClaim;
  bool sentClear = false;
  // Dollars before the press in flight and what it pays (negative: a price).
  int dollarsBefore = 0;
  int dollarsChange = 0;

  void ClearInFlight() {
    sentValues = {};
    sentCar.reset();
    sentCarReset = false;
    sentClaim.reset();
    sentClear = false;
  }
};

struct Tally {
  int kills = 0;
  int acknowledged = 0;
  int lost = 0;
  int tornFiles = 0;
  // Kills aimed inside an operation: by kind, and how many came before its answer.
  int purchaseKills = 0;
  int claimKills = 0;
  int unanswered = 0;
  int halfDone = 0;  // operations found recorded but not paid, or paid but not recorded
};

class CrashRun {
 public:
  CrashRun(fs::path dir, std::uint32_t seed) : dir_(std::move(dir)), rng_(seed) {}

  // One life of the game: checks what the last one left, then plays until `deadline`.
  // False when the game did not answer as it should (the test then stops).
  // With `aimed` the life ends instead at the first purchase or claim, killed at a random
  // instant while it runs.
  bool Live(Clock::time_point deadline, bool killed, bool aimed = false) {
    GameProcess game(dir_, {"--seed", "1"});
    if (!game.Started()) return Fail("could not start the game");
    game_ = &game;
    deadline_ = deadline;
    aimed_ = aimed;
    killedInOperation_ = false;
    const bool lived = Check() && Play();
    game_ = nullptr;
    if (killedInOperation_) {
      ++tally.kills;
      return true;
    }
    game_ = &game;
    if (Clock::now() < deadline_ && !lived) return false;
    if (killed) {
      game.Kill();
      ++tally.kills;
    } else if (game.Finish() != 0) {
      return Fail("the game did not end cleanly");
    }
    game_ = nullptr;
    return true;
  }

  // Checks the files as the kill left them, before anything touches them again.
  void CheckFiles() {
    if (const auto text = ReadFile(dir_ / "TorqueDukeData.json")) {
      const auto owned = OwnedCars(*text);
      if (!owned) {
        ++tally.tornFiles;
        ADD_FAILURE() << "TorqueDukeData.json is not a whole document:\n" << text->substr(0, 400);
      } else {
        for (int car : model_.sentCarReset ? std::set<int>{} : model_.cars)
          if (!owned->contains(car)) Lost("car " + std::to_string(car) + " bought");
      }
    } else if (!model_.cars.empty() && !model_.sentCarReset) {
      Lost("the garage file");
    }
    if (const auto text = ReadFile(dir_ / "TorqueDukeLRData.json")) {
      const auto claimed = Claims(*text);
      if (!claimed) {
        ++tally.tornFiles;
        ADD_FAILURE() << "TorqueDukeLRData.json is not a whole document:\n" << text->substr(0, 400);
      } else {
        for (int level : model_.sentClear ? std::set<int>{} : model_.claims)
          if (!claimed->contains(level)) Lost("milestone " + std::to_string(level) + " claimed");
        for (int level : *claimed) {
          if (!model_.claims.contains(level) && model_.sentClaim != level) {
            ADD_FAILURE() << "milestone " << level << " is claimed but was never pressed";
          }
        }
      }
    } else if (!model_.claims.empty() && !model_.sentClear) {
      Lost("the milestone file");
    }
  }

  Tally tally;

 private:
  static std::optional<std::set<int>> OwnedCars(const std::string& text) {
    const auto json = ParseJson(text);
    if (!json || !json->is_object() || !json->contains("carDatas")) return std::nullopt;
    const Json& list = (*json)["carDatas"];
    // A reset written by the test lists nothing; the game always writes the whole catalogue.
    if (!list.is_array() || (!list.empty() && list.size() != kCars)) return std::nullopt;
    std::set<int> owned;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_object() || !list[i].contains("buyCar")) return std::nullopt;
      if (list[i]["buyCar"] == 1) owned.insert(static_cast<int>(i));
    }
    return owned;
  }

  static std::optional<std::set<int>> Claims(const std::string& text) {
    const auto json = ParseJson(text);
    if (!json || !json->is_object() || !json->contains("levelRewardDatas")) return std::nullopt;
    const Json& list = (*json)["levelRewardDatas"];
    if (!list.is_array() || list.size() != kMilestones) return std::nullopt;
    std::set<int> claimed;
    for (const Json& r : list) {
      if (!r.is_object() || !r.contains("level") || !r.contains("takeReward")) return std::nullopt;
      if (r["takeReward"] == 1) claimed.insert(r["level"].get<int>());
    }
    return claimed;
  }

  bool Fail(const std::string& why) {
    ADD_FAILURE() << why;
    return false;
  }
  void Lost(const std::string& what) {
    ++tally.lost;
    ADD_FAILURE() << what << " was acknowledged before the kill and is gone";
  }

  // The answer to `request`, or nullopt when the kill deadline came first.
  std::optional<Json> Ask(const Json& request) {
    if (Clock::now() >= deadline_) return std::nullopt;
    auto answer = game_->Ask(request, deadline_);
    if (!answer && Clock::now() < deadline_) {
      ADD_FAILURE() << "the game ended by itself at " << CompactJson(request);
      return std::nullopt;
    }
    if (answer && (!answer->is_object() || (*answer)["ok"] != true)) {
      ADD_FAILURE() << CompactJson(request) << " -> " << CompactJson(*answer);
      return std::nullopt;
    }
    return answer;
  }

  // The restarted game reads back what was acknowledged and carries on from it.
  bool Check() {
    if (!Ask({{"op", "net"}, {"mode", "scripted"}})) return false;
    const auto text = Ask(StoreGet(kTextKey, "text"));
    const auto half = Ask(StoreGet(kFloatKey, "float"));
    const auto count = Ask(StoreGet(kCountKey, "int"));
    if (!count || !text || !half) return false;
    // The counter each value was written with; -1 for a value no write ever made.
    const std::string t = (*text)["value"].get<std::string>();
    const int fromText = t.empty() ? 0 : std::atoi(t.c_str() + 1);
    const double h = (*half)["value"].get<double>();
    const std::array<int, 3> read = {
        t.empty() || TextOf(fromText) == t ? fromText : -1,
        h == static_cast<int>(h * 2) * 0.5 ? static_cast<int>(h * 2) : -1,
        (*count)["value"].get<int>()};
    const char* names[] = {kTextKey, kFloatKey, kCountKey};
    for (std::size_t i = 0; i < read.size(); ++i) {
      if (read[i] != model_.values[i] && read[i] != model_.sentValues[i]) {
        Lost(std::string(names[i]) + " of counter " + std::to_string(model_.values[i]) + " (read " +
             std::to_string(read[i]) + ")");
      }
      if (read[i] >= 0) model_.values[i] = read[i];
    }
    // What was in flight either happened or did not; the files tell which, and they count.
    if (model_.sentCar || model_.sentClaim) {
      const auto dollars = Ask(StoreGet("dollar", "int"));
      if (!dollars) return false;
      const bool made = model_.sentCar ? Owned(*model_.sentCar) : Claimed(*model_.sentClaim);
      const int expected = model_.dollarsBefore + (made ? model_.dollarsChange : 0);
      if ((*dollars)["value"] != expected) {
        ++tally.halfDone;
        ADD_FAILURE() << (model_.sentCar ? "car " + std::to_string(*model_.sentCar)
                                         : "milestone " + std::to_string(*model_.sentClaim))
                      << (made ? " is recorded" : " is not recorded") << " but the dollars are "
                      << (*dollars)["value"] << ", not " << expected;
      }
    }
    if (model_.sentCar && Owned(*model_.sentCar)) model_.cars.insert(*model_.sentCar);
    if (model_.sentCarReset) {
      const auto file = ReadFile(dir_ / "TorqueDukeData.json");
      const auto owned = file ? OwnedCars(*file) : std::nullopt;
      if (owned && owned->empty()) model_.cars.clear();
    }
    if (const auto file = ReadFile(dir_ / "TorqueDukeLRData.json")) {
      if (const auto claimed = Claims(*file)) {
        if (model_.sentClaim && claimed->contains(*model_.sentClaim))
          model_.claims.insert(*model_.sentClaim);
        if (model_.sentClear && claimed->empty()) model_.claims.clear();
      }
    }
    model_.ClearInFlight();
    return true;
  }

  bool Owned(int car) const {
    const auto text = ReadFile(dir_ / "TorqueDukeData.json");
    const auto owned = text ? OwnedCars(*text) : std::nullopt;
    return owned && owned->contains(car);
  }

  bool Claimed(int level) const {
    const auto text = ReadFile(dir_ / "TorqueDukeLRData.json");
    const auto claimed = text ? Claims(*text) : std::nullopt;
    return claimed && claimed->contains(level);
  }

  // The press of a purchase or a claim: asked and answered, or, in an aimed life, killed at
  // a random instant between the press and a quarter past its mean answer time so far.
  // Nullopt when the life ends here.
  std::optional<Json> Press(const std::string& path, bool purchase) {
    PressTimes& times = purchase ? purchaseTimes_ : claimTimes_;
    if (!aimed_) {
      const auto sent = Clock::now();
      auto answer = Ask({{"op", "press"}, {"path", path}});
      if (answer) {
        times.total += Clock::now() - sent;
        ++times.count;
      }
      return answer;
    }
    std::uniform_int_distribution<long> instant(
        0, std::chrono::duration_cast<std::chrono::microseconds>(times.Mean()).count() * 5 / 4);
    const auto sent = Clock::now();
    if (!game_->Send({{"op", "press"}, {"path", path}})) {
      ADD_FAILURE() << "the game ended by itself before " << path;
      return std::nullopt;
    }
    std::this_thread::sleep_until(sent + std::chrono::microseconds(instant(rng_)));
    game_->Kill();
    killedInOperation_ = true;
    ++(purchase ? tally.purchaseKills : tally.claimKills);
    // An answer already on its way counts as acknowledged.
    const auto answer = game_->Receive(Clock::now() + milliseconds(500));
    if (!answer) {
      ++tally.unanswered;
    } else if ((*answer)["pressed"] == true) {
      purchase ? model_.cars.insert(*model_.sentCar) : model_.claims.insert(*model_.sentClaim);
      ++tally.acknowledged;
    }
    return std::nullopt;
  }

  bool Play() {
    std::uniform_int_distribution<int> pick(0, 9);
    for (;;) {
      const int what = pick(rng_);
      bool ok = true;
      if (what < 5) {
        ok = WriteValues();
      } else if (what < 7) {
        ok = BuyCar();
      } else if (what < 9) {
        ok = ClaimMilestone();
      } else {
        ok = Race();
      }
      if (!ok) return false;
    }
  }

  bool WriteValues() {
    const int n = *std::max_element(model_.values.begin(), model_.values.end()) + 1;
    const Json writes[] = {StoreSet(kTextKey, "text", TextOf(n)),
                           StoreSet(kFloatKey, "float", n * 0.5), StoreSet(kCountKey, "int", n)};
    for (std::size_t i = 0; i < model_.values.size(); ++i) {
      model_.sentValues[i] = n;
      if (!Ask(writes[i])) return false;
      model_.values[i] = n;
      model_.sentValues[i].reset();
      ++tally.acknowledged;
    }
    return true;
  }

  bool BuyCar() {
    if (model_.cars.size() >= 30) {
      model_.sentCarReset = true;
      if (!Ask({{"op", "file.write"},
                {"name", "/TorqueDukeData.json"},
                {"text", R"({"carDatas":[]})"}}))
        return false;
      model_.cars.clear();
      model_.sentCarReset = false;
      return true;
    }
    std::uniform_int_distribution<int> pick(1, kCars - 1);
    int car = pick(rng_);
    while (model_.cars.contains(car)) car = car % (kCars - 1) + 1;
    if (!Ask(StoreSet("dollar", "int", kPurchaseDollars)) || !Ask(StoreSet("icar", "int", car)) ||
        !Ask({{"op", "load"}, {"scene", "garage"}}))
      return false;
    const auto price = Ask({{"op", "get"}, {"component", "garage"}, {"field", "gi"}});
    if (!price) return false;
    model_.dollarsBefore = kPurchaseDollars;
    model_.dollarsChange = -(*price)["value"][static_cast<std::size_t>(car)]["price"].get<int>();
    model_.sentCar = car;
    const auto pressed = Press("Canvas/Buy", true);
    if (!pressed) return false;
    if ((*pressed)["pressed"] == true) {
      model_.cars.insert(car);
      ++tally.acknowledged;
    }
    model_.sentCar.reset();
    return true;
  }

  bool ClaimMilestone() {
    if (!Ask(StoreSet("currentLevel", "int", kMilestones + 5)) ||
        !Ask({{"op", "load"}, {"scene", "MENU"}}) || !Ask({{"op", "step"}, {"frames", 2}}))
      return false;
    if (model_.claims.size() >= 40) {
      model_.sentClear = true;
      if (!Ask({{"op", "call"}, {"component", "LevelRewardsController"}, {"method", "ClearData"}}))
        return false;
      model_.claims.clear();
      model_.sentClear = false;
      return true;
    }
    std::uniform_int_distribution<int> pick(1, kMilestones);
    int level = pick(rng_);
    while (model_.claims.contains(level)) level = level % kMilestones + 1;
    const auto reward =
        Ask({{"op", "get"}, {"component", "LevelRewardsController"}, {"field", "lri"}});
    if (!reward || !Ask(StoreSet("dollar", "int", kClaimDollars)) ||
        !Ask({{"op", "press"}, {"path", "Canvas/Milestones/Open"}}))
      return false;
    model_.dollarsBefore = kClaimDollars;
    model_.dollarsChange =
        (*reward)["value"][static_cast<std::size_t>(level - 1)]["reward"].get<int>();
    model_.sentClaim = level;
    const auto pressed = Press(kMilestoneButton + std::to_string(level), false);
    if (!pressed) return false;
    if ((*pressed)["pressed"] != true)
      return Fail("milestone " + std::to_string(level) + " was not usable");
    model_.claims.insert(level);
    model_.sentClaim.reset();
    ++tally.acknowledged;
    return true;
  }

  bool Race() {
    return Ask(StoreSet("currentmap", "int", 2)) && Ask(StoreSet("stage", "int", 1)) &&
           Ask({{"op", "load"}, {"scene", "ALBERTA"}}) && Ask({{"op", "step"}, {"frames", 60}});
  }

  fs::path dir_;
  std::mt19937 rng_;
  GameProcess* game_ = nullptr;
  Clock::time_point deadline_;
  bool aimed_ = false;
  bool killedInOperation_ = false;
  struct PressTimes {
    Clock::duration total{};
    int count = 0;
    // Until a press has been timed, kills land within the first few milliseconds.
    Clock::duration Mean() const { return count > 0 ? total / count : milliseconds(4); }
  };
  PressTimes purchaseTimes_;
  PressTimes claimTimes_;
  Model model_;
};

TEST(CrashSafety, AcknowledgedProgressSurvivesSigkillAtRandomMoments) {
  const int kills = EnvInt("TDK_CRASH_KILLS", 20);
  const auto seed = static_cast<std::uint32_t>(EnvInt("TDK_CRASH_SEED", std::random_device{}()));
  const fs::path dir = MakeTempFolder("crash");
  CrashRun run(dir, seed);
  std::mt19937 rng(seed);
  // Long enough to reach the menu, the garage and a race; short enough to land in start-up too.
  std::uniform_int_distribution<int> life(5, 1500);
  for (int i = 0; i < kills && !::testing::Test::HasFatalFailure(); ++i) {
    // An aimed life plays until its first purchase or claim, however long that takes.
    const bool aimed = i % 2 == 1;
    const auto deadline = Clock::now() + milliseconds(aimed ? 60'000 : life(rng));
    if (!run.Live(deadline, true, aimed)) break;
    run.CheckFiles();
  }
  // A last life without a kill checks the last kill and ends the way a player quits.
  EXPECT_TRUE(run.Live(Clock::now() + milliseconds(3000), false));
  const Tally& t = run.tally;
  std::cout << "crash safety (seed " << seed << "): " << t.kills << " kills survived, "
            << t.acknowledged << " acknowledged steps, " << t.lost << " values lost, "
            << t.tornFiles << " torn files; " << t.purchaseKills << " kills in purchases and "
            << t.claimKills << " in claims (" << t.unanswered << " before the answer), "
            << t.halfDone << " half done\n";
  EXPECT_EQ(t.kills, kills);
  EXPECT_EQ(t.lost, 0);
  EXPECT_EQ(t.tornFiles, 0);
  EXPECT_EQ(t.halfDone, 0);
  EXPECT_EQ(t.purchaseKills + t.claimKills, kills / 2);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace tdk::test
