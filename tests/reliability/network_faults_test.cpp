// The daily reward and the versus gate against a server that is down, slow, talks garbage,
// hangs up halfway or sends too much: the menu's frames never wait for the network, nothing
// crashes, and the player's fuel, spins and last gift date stay as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/game.h"
#include "content/build_scenes.h"
#include "economy/DailyReward.h"
#include "state/keys.h"
#include "tests/economy/time_server.h"
#include "tests/reliability/fault_server.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kTotalTimeoutMs = 600;
constexpr int kSlowMs = 3000;
constexpr const char* kLastGift = "2024-01-15 00:00:00";

struct Fault {
  const char* label;
  const char* probe;  // path on the server, or nullptr for a port where nothing listens
  const char* date;
  bool reached;  // the probe counts as the internet being there
  bool gift;     // a new day's gift arrives
};

class NetworkFaults : public ::testing::Test {
 protected:
  ~NetworkFaults() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Address(const char* path) const {
    return path != nullptr ? server_->Url(path) : TimeServer::DeadUrl();
  }

  // Runs the menu over `fault` until every date request it made has ended; the longest
  // frame's wall time, in milliseconds.
  double RunMenu(const Fault& fault) {
    // A server of its own for each run: the slow answers of one run must not fill the
    // server's threads for the next.
    server_.reset();
    server_ = std::make_unique<FaultServer>(kSlowMs);
    dateUrl_ = Address(fault.date);
    GameOptions options = HeadlessOptions(dir_, 3);
    options.settings = {{"url", Address(fault.probe)},
                        {"urlDate", dateUrl_},
                        {"webConnectTimeoutMs", "300"},
                        {"webTotalTimeoutMs", std::to_string(kTotalTimeoutMs)},
                        {"webMaxBodyBytes", "4096"}};
    game_ = std::make_unique<Game>(options, BuildScenes());
    game_->log.SetEcho(false);
    PlayerStore& store = *game_->store;
    store.Set(keys::currentLevel, 12);
    store.Set(keys::firstlogin_menu, 1);
    store.Set(keys::PlayDateOld, kLastGift);
    store.Set(keys::fuel, 25);
    store.Set(keys::dailyspin, 0);
    EXPECT_TRUE(game_->engine.LoadScene("MENU"));

    double longest = 0;
    const auto start = Clock::now();
    // Enough frames for a date request to start (one probe in thirteen asks for the date)
    // and enough time for the slow ones to run out; where the date must be asked for or a
    // gift is due, until that happened (a loaded machine answers late), within a generous
    // bound.
    auto running = [&](int frame) {
      const auto elapsed = Clock::now() - start;
      if (frame < 520 || elapsed < milliseconds(2 * kTotalTimeoutMs)) return true;
      const bool waiting = (fault.reached && DateRequests() == 0) ||
                           (fault.gift && store.Get(keys::PlayDateOld) == kLastGift);
      return waiting && elapsed < std::chrono::seconds(10);
    };
    for (int frame = 0; running(frame); ++frame) {
      const auto before = Clock::now();
      game_->Step();
      longest = std::max(longest,
                         std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      std::this_thread::sleep_for(milliseconds(1));
    }
    return longest;
  }

  DailyReward& Daily() const {
    return *game_->engine.FindByPath("Canvas/DailyReward")->GetComponent<DailyReward>();
  }
  bool Shown(const char* path) const {
    const GameObject* o = game_->engine.FindByPath(path, true);
    return o != nullptr && o->ActiveInHierarchy();
  }
  int DateRequests() const {
    const auto& asked = game_->web.Requested();
    return static_cast<int>(std::count(asked.begin(), asked.end(), dateUrl_));
  }

  std::filesystem::path dir_ = MakeTempFolder("net-faults");
  std::unique_ptr<FaultServer> server_;
  std::string dateUrl_;
  std::unique_ptr<Game> game_;
};

TEST_F(NetworkFaults, NoServerFaultBlocksAFrameOrTouchesTheStoredReward) {
  const Fault cases[] = {
      {"a sound service (the control)", "/ok", "/date", true, true},
      {"date service down", "/ok", nullptr, true, false},
      {"date service slower than the time-out", "/ok", "/slow", true, false},
      {"date service answers garbage", "/ok", "/garbage", true, false},
      {"date service hangs up mid-body", "/ok", "/cut", true, false},
      {"date body over the cap", "/ok", "/big", true, false},
      {"date body over the cap, chunked", "/ok", "/big-chunked", true, false},
      {"probe down", nullptr, "/date", false, false},
      {"probe slower than the time-out", "/slow", "/date", false, false},
      {"probe hangs up mid-body", "/cut", "/date", false, false},
      {"probe body over the cap", "/big", "/date", false, false},
      {"probe answers garbage", "/garbage", "/date", true, true},
  };
  double longest = 0;
  for (const Fault& c : cases) {
    SCOPED_TRACE(c.label);
    const double frame = RunMenu(c);
    longest = std::max(longest, frame);
    std::cout << c.label << ": longest frame " << frame << " ms\n";
    // A frame that waited on a transfer would last at least its time-out; the margin below
    // it is for a loaded machine.
    EXPECT_LT(frame, kTotalTimeoutMs * 0.75);
    EXPECT_EQ(Daily().connection, c.reached);
    if (c.reached) {
      EXPECT_GE(DateRequests(), 1) << "the date was asked for";
    }
    PlayerStore& store = *game_->store;
    if (c.gift) {
      EXPECT_EQ(store.Get(keys::fuel), 10);
      EXPECT_EQ(store.Get(keys::dailyspin), 1);
      EXPECT_EQ(store.Get(keys::PlayDateOld), "2024-01-16 00:00:00");
    } else {
      EXPECT_EQ(Daily().sDate, "");
      EXPECT_EQ(store.Get(keys::fuel), 25);
      EXPECT_EQ(store.Get(keys::dailyspin), 0);
      EXPECT_EQ(store.Get(keys::PlayDateOld), kLastGift);
    }
    // The versus gate reads the same flag: a search without the internet shows the notice.
    auto* versus = game_->engine.FindByPath("Canvas/Home/Versus")->GetComponent<ui::Button>();
    ASSERT_TRUE(versus->Press());
    game_->Step();
    EXPECT_EQ(Shown("Canvas/NoNetwork"), !c.reached);
    EXPECT_EQ(Shown("Canvas/Versus"), c.reached);
    const int fuel = store.Get(keys::fuel);
    game_.reset();
    // What the run stored is what the next run reads.
    Log quiet;
    quiet.SetEcho(false);
    EXPECT_EQ(PlayerStore::Open(dir_ / kPlayerStoreFile, quiet)->Get(keys::fuel), fuel);
  }
  std::cout << "longest frame of all runs: " << longest << " ms (time-out " << kTotalTimeoutMs
            << " ms, slow server " << kSlowMs << " ms)\n";
}

}  // namespace
}  // namespace tdk::test
