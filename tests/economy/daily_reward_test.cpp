// The daily gift in the menu against a loopback world-time service: the date cases, the
// replies that must not move the date, the offline first run, the advert marker, and web
// answers arriving after the menu is gone.

#include <string>

#include "tests/economy/menu_rewards_world.h"

namespace tdk::test {
namespace {

class DailyRewardTest : public MenuRewardsWorld {
 protected:
  DailyRewardTest() {
    store->Set(keys::firstlogin_menu, 1);
    store->Set(keys::fuel, 25);
  }
  /// Log lines since `since` that are exactly `text`.
  int LinesSince(std::size_t since, const std::string& text) const {
    int n = 0;
    for (const LogLine& line : log.Since(since)) n += line.text == text ? 1 : 0;
    return n;
  }
};

TEST_F(DailyRewardTest, ANewCalendarDayFillsTheTankAndOpensTheWheelOnce) {
  struct Case {
    const char* name;
    const char* stored;
    const char* today;
    bool gift;
    const char* storedAfter;
  };
  const Case cases[] = {
      {"new day", "2024-01-15", "2024-01-16", true, "2024-01-16 00:00:00"},
      {"same day", "2024-01-15", "2024-01-15", false, "2024-01-15"},
      {"earlier day", "2024-01-20", "2024-01-15", false, "2024-01-20"},
      {"general form, new day", "2024-01-15 00:00:00", "2024-01-16", true, "2024-01-16 00:00:00"},
      {"general form, same day", "2024-01-16 00:00:00", "2024-01-16", false, "2024-01-16 00:00:00"},
      {"a week away pays once", "2024-01-08", "2024-01-15", true, "2024-01-15 00:00:00"},
      {"over a leap day", "2024-02-28", "2024-03-01", true, "2024-03-01 00:00:00"},
      // A damaged date must neither block the gift for good nor give it at every check.
      {"stored date unreadable", "15/01/2024??", "2024-01-16", true, "2024-01-16 00:00:00"},
      // The first gift, given offline, was that day's; the daily ones start the next day.
      {"first gift given offline", DailyReward::kFirstGiftWithoutDate.data(), "2024-01-15", false,
       "2024-01-15 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->Set(keys::PlayDateOld, c.stored);
    store->Set(keys::fuel, 25);
    store->Set(keys::dailyspin, 0);
    server.AnswerDate(200, TimeServer::DateReply(c.today));
    Open();
    const std::size_t logged = log.Count();
    ASSERT_TRUE(RunPaced([&] { return Daily().sDate == c.today; }));
    Frames(31);
    EXPECT_GE(LinesSince(logged, c.today), 1);
    EXPECT_EQ(store->Get(keys::fuel), c.gift ? 10 : 25);
    EXPECT_EQ(store->Get(keys::dailyspin), c.gift ? 1 : 0);
    EXPECT_EQ(Daily().dailyspin, c.gift ? 1 : 0);
    EXPECT_EQ(Shown("Canvas/WheelPanel"), c.gift);
    EXPECT_EQ(store->Get(keys::PlayDateOld), c.storedAfter);
    if (c.gift) {
      // The rest of the day gives nothing more.
      store->Set(keys::fuel, 3);
      RunPastNextDateReply();
      EXPECT_EQ(store->Get(keys::fuel), 3);
      EXPECT_EQ(store->Get(keys::PlayDateOld), c.storedAfter);
    }
  }
}

TEST_F(DailyRewardTest, UnusableRepliesKeepTheLastDate) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"no marker", 200, R"({"date":"2024-01-17","time":"10:00"})"},
      {"short after the marker", 200, R"({"datetime":"2024-01")"},
      {"no date after the marker", 200, R"({"datetime":"soon, soon.."})"},
      {"server error", 500, "Internal Server Error"},
  };
  store->Set(keys::PlayDateOld, "2024-01-16");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.AnswerProbe(200);
    server.AnswerDate(200, TimeServer::DateReply("2024-01-16"));
    Open();
    ASSERT_TRUE(RunPaced([&] { return Daily().sDate == "2024-01-16"; }));
    server.AnswerProbe(c.status);
    server.AnswerDate(c.status, c.body);
    // Answers already on their way carry the old reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Frames(2);
    const std::size_t logged = log.Count();
    RunPastNextDateReply();
    EXPECT_EQ(Daily().sDate, "2024-01-16");
    EXPECT_EQ(LinesSince(logged, "2024-01-16"), 0);
    EXPECT_TRUE(Daily().connection);  // an error status still reached the server
    EXPECT_EQ(store->Get(keys::fuel), 25);
  }
  // With the server gone the connection drops and the date stays.
  Daily().url = TimeServer::DeadUrl();
  ASSERT_TRUE(RunPaced([&] { return !Daily().connection; }));
  EXPECT_EQ(Daily().sDate, "2024-01-16");
}

TEST_F(DailyRewardTest, AFailedDateRequestLogsTheDateThisVisitHas) {
  store->Set(keys::PlayDateOld, "2024-01-16");
  server.AnswerDate(200, TimeServer::DateReply("2024-01-16"));
  Open();
  ASSERT_TRUE(RunPaced([&] { return Daily().sDate == "2024-01-16"; }));
  Daily().urlDate = TimeServer::DeadUrl();
  const std::size_t logged = log.Count();
  ASSERT_TRUE(RunPaced([&] { return LinesSince(logged, "2024-01-16") > 0; }))
      << "the probe still reaches the server, the date request fails";
  EXPECT_EQ(Daily().sDate, "2024-01-16");
  EXPECT_EQ(store->Get(keys::fuel), 25);
}

// The device's clock reads 2024-01-16: a date more than two days after it is no today.
TEST_F(DailyRewardTest, DatesDaysAheadOfTheDeviceNeitherCountNorBlockTheGift) {
  const auto deviceDay = std::chrono::sys_days{std::chrono::year{2024} / 1 / 16};
  struct Case {
    const char* name;
    const char* stored;
    const char* reply;  // the first answer, then the device's next day
    bool firstBelieved;
  };
  const Case cases[] = {
      {"a reply of the year 9999", "2024-01-15", "9999-12-31", false},
      {"a reply three days ahead", "2024-01-15", "2024-01-19", false},
      {"a reply two days ahead is a time zone", "2024-01-15", "2024-01-18", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->Set(keys::PlayDateOld, c.stored);
    store->Set(keys::fuel, 25);
    server.AnswerDate(200, TimeServer::DateReply(c.reply));
    Open();
    engine->application().SetClock([&] { return deviceDay + std::chrono::hours(12); });
    const std::size_t logged = log.Count();
    const std::string doubted = std::string("World time date ") + c.reply;
    ASSERT_TRUE(RunPaced([&] { return Daily().sDate == c.reply || log.Contains(doubted); }));
    Frames(31);
    EXPECT_EQ(Daily().sDate, c.firstBelieved ? c.reply : "");
    EXPECT_EQ(log.Contains(doubted), !c.firstBelieved);
    EXPECT_EQ(LinesSince(logged, c.reply), c.firstBelieved ? 1 : 0);
    EXPECT_EQ(store->Get(keys::fuel), c.firstBelieved ? 10 : 25);
    if (c.firstBelieved) continue;
    EXPECT_EQ(store->Get(keys::PlayDateOld), c.stored);
    // The correct date that follows still gives the day's gift.
    server.AnswerDate(200, TimeServer::DateReply("2024-01-16"));
    ASSERT_TRUE(RunPaced([&] { return Daily().sDate == "2024-01-16"; }));
    Frames(31);
    EXPECT_EQ(store->Get(keys::fuel), 10);
    EXPECT_EQ(store->Get(keys::PlayDateOld), "2024-01-16 00:00:00");
  }

  // A stored gift date days ahead reads as damaged: the gift is given and a sound date stored.
  store->Set(keys::PlayDateOld, "9999-12-31 00:00:00");
  store->Set(keys::fuel, 25);
  server.AnswerDate(200, TimeServer::DateReply("2024-01-16"));
  Open();
  engine->application().SetClock([&] { return deviceDay; });
  ASSERT_TRUE(RunPaced([&] { return Daily().sDate == "2024-01-16"; }));
  Frames(31);
  EXPECT_EQ(store->Get(keys::fuel), 10);
  EXPECT_EQ(store->Get(keys::PlayDateOld), "2024-01-16 00:00:00");
}

TEST_F(DailyRewardTest, OfflineFirstRunGreetsAndGivesTheFirstGiftOnce) {
  settings.Set("url", TimeServer::DeadUrl());
  store->Set(keys::firstlogin_menu, 0);
  Open();
  EXPECT_TRUE(Shown("Canvas/FirstLoginPanel"));
  EXPECT_TRUE(Shown("Canvas/FuelRewardPanel"));
  EXPECT_EQ(store->Get(keys::firstlogin_menu), 1);
  EXPECT_TRUE(Sent("First_Login_Menu", 1.f));
  Frames(30);
  EXPECT_EQ(store->Get(keys::fuel), 10);
  EXPECT_EQ(store->Get(keys::dailyspin), 1);
  // Spent, it does not come back while offline: a free spin every check would be free money.
  store->Set(keys::fuel, 2);
  store->Set(keys::dailyspin, 0);
  Frames(90);
  EXPECT_EQ(store->Get(keys::fuel), 2);
  EXPECT_EQ(store->Get(keys::dailyspin), 0);
  EXPECT_FALSE(Daily().connection);

  // Nor on the next run; the greeting shows once in the life of the installation.
  Open();
  Frames(90);
  EXPECT_FALSE(Shown("Canvas/FirstLoginPanel"));
  EXPECT_FALSE(Shown("Canvas/FuelRewardPanel"));
  EXPECT_EQ(store->Get(keys::dailyspin), 0);
  EXPECT_EQ(analytics.Events().size(), 1u);
}

TEST_F(DailyRewardTest, UnreadableStoredDateWaitsForADateWithoutGiving) {
  settings.Set("url", TimeServer::DeadUrl());
  store->Set(keys::PlayDateOld, "not a date");
  Open();
  Frames(120);
  EXPECT_EQ(store->Get(keys::fuel), 25);
  EXPECT_EQ(store->Get(keys::dailyspin), 0);
  EXPECT_EQ(store->Get(keys::PlayDateOld), "not a date");
}

TEST_F(DailyRewardTest, AdvertMarkerShowsAtStartAndAfterEveryCompletedCheck) {
  settings.Set("url", TimeServer::DeadUrl());
  store->Set(keys::PlayDateOld, "2024-01-16");
  server.AnswerDate(200, TimeServer::DateReply("2024-01-16"));
  Open();
  EXPECT_TRUE(Shown("Canvas/WheelButton/AdsIcon"));
  // Without a date the check stops early and leaves the marker alone.
  Object("Canvas/WheelButton/AdsIcon").SetActive(false);
  Frames(90);
  EXPECT_FALSE(Shown("Canvas/WheelButton/AdsIcon"));
  Daily().url = server.Url("/probe");
  ASSERT_TRUE(RunPaced([&] { return !Daily().sDate.empty(); }));
  Frames(31);
  EXPECT_TRUE(Shown("Canvas/WheelButton/AdsIcon"));
}

TEST_F(DailyRewardTest, AnswersArrivingAfterTheMenuIsGoneTouchNothing) {
  settings.Set("url", server.Url("/slow"));
  settings.Set("urlDate", server.Url("/slow"));
  store->Set(keys::PlayDateOld, "2024-01-16");
  Open();
  Frames(25);  // the first probe is out
  ASSERT_TRUE(engine->LoadScene("GARAGE"));
  Frames(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  Frames(5);
  EXPECT_EQ(SceneName(), "GARAGE");
  EXPECT_EQ(store->Get(keys::PlayDateOld), "2024-01-16");
  EXPECT_EQ(engine->routines().Count(), 0u);
}

}  // namespace
}  // namespace tdk::test
