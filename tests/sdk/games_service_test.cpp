// The local games service: sign-in by setting, the local user behind activation, score
// reports kept as the best of each leaderboard in the data folder, and leaderboard screens.

#include "platform/sdk/games_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "platform/engine/data_folder.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

// Runs the local games service over a real data folder made for each test under the temporary
// directory. Report returns what the score callback said, and Boards parses the file the service
// wrote, so a test can compare the answer given with what reached the disk. Being signed in
// decides whether reports and leaderboard screens go through; tests reach that state through the
// configured sign-in result or set it directly.
class GamesServiceTest : public ::testing::Test {
 protected:
  GamesServiceTest() { log.SetEcho(false); }
  ~GamesServiceTest() override {
    // With an error code, a folder that can't be removed does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // The random number keeps test processes running side by side out of each other's folders.
  static fs::path MakeDir() {
    fs::path d =
        fs::temp_directory_path() / ("tdk-games-" + std::to_string(std::random_device{}()));
    fs::create_directories(d);
    return d;
  }
  // Reports a score and returns what the callback said.
  std::optional<bool> Report(std::int64_t score, std::string_view board) {
    std::optional<bool> answer;
    games.ReportScore(score, board, [&](bool ok) { answer = ok; });
    return answer;
  }
  std::optional<Json> Boards() const {
    auto text = files.Read(LocalGamesService::kFile);
    return text ? ParseJson(*text) : std::nullopt;
  }

  // Members are built in this order: the folder must exist before `files` opens on it, and `games`
  // takes a pointer to `files`.
  fs::path dir = MakeDir();
  Log log;
  DataFolder files{dir, log};
  LocalGamesService games{&files, log};
};

TEST_F(GamesServiceTest, SignInAnswersAsSetAndOnlySuccessSignsIn) {
  // Success comes last because a failed sign-in does not sign out a user who is already in, which
  // would spoil the check for the failures.
  for (SignInStatus set :
       {SignInStatus::Canceled, SignInStatus::InternalError, SignInStatus::Success}) {
    SCOPED_TRACE(std::string(SignInStatusName(set)));
    games.SetSignInResult(set);
    std::optional<SignInStatus> automatic, manual;
    games.Authenticate([&](SignInStatus s) { automatic = s; });
    games.ManuallyAuthenticate([&](SignInStatus s) { manual = s; });
    EXPECT_EQ(automatic, set);
    EXPECT_EQ(manual, set);
    EXPECT_EQ(games.LocalUserAuthenticated(), set == SignInStatus::Success);
  }
  // Three results with two requests each make six, automatic before manual, so index 1 is the
  // first manual one.
  EXPECT_EQ(games.SignInRequests().size(), 6u);
  EXPECT_EQ(games.SignInRequests()[1], "manual");
  EXPECT_EQ(SignInStatusFromName("Canceled"), SignInStatus::Canceled);
  EXPECT_EQ(SignInStatusFromName("Signed"), std::nullopt);
}

TEST_F(GamesServiceTest, LocalUserSignsInOnlyOnceTheServiceIsTheSocialPlatform) {
  std::optional<bool> before, after;
  games.AuthenticateLocalUser([&](bool ok) { before = ok; });
  EXPECT_EQ(before, false);
  EXPECT_FALSE(games.LocalUserAuthenticated());
  // The sign-in result is the same before and after this call, so activation alone turns the
  // refusal into a success.
  games.Activate();
  games.AuthenticateLocalUser([&](bool ok) { after = ok; });
  EXPECT_EQ(after, true);
  EXPECT_TRUE(games.LocalUserAuthenticated());
  games.SetSignInResult(SignInStatus::Canceled);
  // Signed out by hand, so the next answer can't rest on the earlier sign-in.
  games.SetSignedIn(false);
  games.AuthenticateLocalUser([&](bool ok) { after = ok; });
  EXPECT_EQ(after, false);
}

TEST_F(GamesServiceTest, ReportsReachTheLeaderboardFileOnlyWhileSignedIn) {
  games.Activate();
  EXPECT_EQ(Report(5, "level"), false) << "signed out";
  EXPECT_FALSE(files.Exists(LocalGamesService::kFile));
  games.SetSignedIn(true);
  EXPECT_EQ(Report(6, "level"), true);
  EXPECT_EQ(Report(4, "level"), true);  // taken, but the board keeps its best
  // Larger than a signed 32-bit integer can hold (2,147,483,647), so a score narrowed on the way
  // to the file would show.
  EXPECT_EQ(Report(3'000'000'000LL, "other"), true);
  EXPECT_EQ(Report(9, ""), false) << "no leaderboard";
  // Of five reports, the signed-out one and the one without a board are not recorded. The 4 is
  // recorded as sent, although the file keeps 6.
  ASSERT_EQ(games.Reports().size(), 3u);
  EXPECT_EQ(games.Reports()[1].score, 4);
  const auto boards = Boards();
  ASSERT_TRUE(boards);
  EXPECT_EQ(*boards, Json::parse(R"({"level": 6, "other": 3000000000})"));
}

TEST_F(GamesServiceTest, ADamagedLeaderboardFileIsLoggedAndStartedAfresh) {
  // The first text does not parse; the second is valid JSON but an array, not an object of boards.
  for (const char* damaged : {"{not json", "[1, 2]"}) {
    SCOPED_TRACE(damaged);
    ASSERT_TRUE(files.Write(LocalGamesService::kFile, damaged));
    games.Activate();
    games.SetSignedIn(true);
    // Only lines after this point are searched, or the second pass would find the warning from the
    // first.
    const std::size_t before = log.Count();
    EXPECT_EQ(Report(2, "level"), true);
    EXPECT_EQ(Boards(), Json::parse(R"({"level": 2})"));
    bool warned = false;
    for (const LogLine& line : log.Since(before))
      warned = warned || line.level == LogLevel::Warning;
    EXPECT_TRUE(warned);
  }
}

TEST_F(GamesServiceTest, LeaderboardScreensShowWhileSignedInAndAreRecorded) {
  games.Activate();
  games.ShowLeaderboardUI("level");
  games.ShowLeaderboardUI();
  EXPECT_TRUE(games.LeaderboardScreens().empty());
  EXPECT_TRUE(log.Contains("Leaderboard screen not shown: not signed in"));
  games.SetSignedIn(true);
  games.ShowLeaderboardUI("level");
  games.ShowLeaderboardUI();
  // A request that names no board is recorded as an empty string.
  EXPECT_EQ(games.LeaderboardScreens(), (std::vector<std::string>{"level", ""}));
  EXPECT_TRUE(log.Contains("Leaderboard screen shown: level"));
}

TEST_F(GamesServiceTest, DebugLogSwitchesTheServicesOwnLines) {
  games.Activate();
  // A null callback is accepted: the sign-in still runs, with no one to answer.
  games.Authenticate(nullptr);
  EXPECT_FALSE(log.Contains("Games service:"));
  games.SetDebugLogEnabled(true);
  EXPECT_TRUE(games.DebugLogEnabled());
  games.ManuallyAuthenticate(nullptr);
  EXPECT_TRUE(log.Contains("Games service: manual sign-in: Success"));
}

}  // namespace
}  // namespace tdk::test
