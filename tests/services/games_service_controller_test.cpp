// The games-service component in a headless scene: sign-in at start and by its button, the
// log lines each answer leaves, the score report and the leaderboard button.

#include <algorithm>
#include <string>

#include "platform/sdk/games_service.h"
#include "services/GamesServiceController.h"
#include "state/leaderboard.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

// Builds a scene with the controller and two buttons wired to its methods, and puts one local
// games service behind it. Open creates an engine, registers that service, loads the scene and
// runs two frames, after which tests press buttons or call the controller and read what the
// service and the log recorded. The service and the log belong to the fixture, so sign-in state
// and log lines outlast a repeated Open.
class GamesScene : public HeadlessWorld {
 protected:
  GamesScene() : HeadlessWorld("games") {
    // The board that the leaderboard button is expected to ask for.
    settings.Set(std::string(kLevelLeaderboardSetting), "board-level");
    scenes.Add("Scene", [](Scene& s) {
      auto& controller = s.CreateObject("Games").AddComponent<GamesServiceController>();
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<ui::Canvas>();
      auto button = [&](const char* name, const char* method) {
        // Handlers name their method as text, so renaming one in the controller breaks the button
        // without a compile error.
        canvas.CreateChild(name).AddComponent<ui::Button>().onClick.push_back(
            {&controller, method, Value()});
      };
      button("SignIn", "ManualGS_Login");
      button("Leaderboard", "ShowLeaderBoard");
    });
  }
  void Open() {
    CreateEngine();
    engine->SetService<GamesService>(&games);
    // The same object serves both interfaces, so a sign-in through either one is seen by the
    // other.
    engine->SetService<SocialPlatform>(&games);
    engine->LoadScene("Scene");
    Frames(2);
  }
  GamesServiceController& Controller() const { return Get<GamesServiceController>("Games"); }
  // `since` is an earlier log.Count(), which limits the result to lines written after it.
  std::vector<std::string> Lines(std::size_t since = 0) const {
    std::vector<std::string> out;
    for (const LogLine& line : log.Since(since)) out.push_back(line.text);
    return out;
  }

  // Without a data folder there is no leaderboard file to look at; tests read the recorded reports
  // instead.
  LocalGamesService games{nullptr, log};
};

TEST_F(GamesScene, StartSignsInTwiceAndLogsEachAnswer) {
  struct Case {
    SignInStatus set;
    std::vector<std::string> lines;
  };
  const std::string service(GamesServiceController::kServiceName);
  // In each row the first line does not depend on the result, while the other two do. On failure
  // the second line names the status and the third does not.
  const Case cases[] = {
      {SignInStatus::Success,
       {service + " Yüklendi!", service + " Kayıt Oldu!", service + " girş yapıldı"}},
      {SignInStatus::Canceled,
       {service + " Yüklendi!", service + " [Canceled] Kayıt Başarısız!", "Giriş HATALI"}},
      {SignInStatus::InternalError,
       {service + " Yüklendi!", service + " [InternalError] Kayıt Başarısız!", "Giriş HATALI"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SignInStatusName(c.set)));
    // The success case runs first and would otherwise leave the user signed in for the failing
    // ones.
    games.SetSignedIn(false);
    games.SetSignInResult(c.set);
    const std::size_t before = log.Count();
    Open();
    std::vector<std::string> game;  // the component's own lines, not the SDK's debug lines
    for (const std::string& line : Lines(before)) {
      // rfind from position 0 matches only at the start of the line, so this drops lines that
      // begin with the prefix.
      if (line.rfind("Games service:", 0) != 0) game.push_back(line);
    }
    // Comparing whole lists also checks the order, and that no line is missing or extra.
    EXPECT_EQ(game, c.lines);
    EXPECT_TRUE(games.Active());
    EXPECT_TRUE(games.DebugLogEnabled());
    EXPECT_EQ(games.LocalUserAuthenticated(), c.set == SignInStatus::Success);
  }
}

TEST_F(GamesScene, ScoreGoesOutOnlyWhileSignedIn) {
  games.SetSignInResult(SignInStatus::Canceled);
  Open();
  Controller().AddScoreToLeaderBoard("board-level", 5);
  EXPECT_TRUE(games.Reports().empty()) << "dropped, not kept for later";
  games.SetSignInResult(SignInStatus::Success);
  // The button signs in by hand, now with Success. The single report afterwards shows that the
  // earlier score was not sent late.
  Press("Canvas/SignIn");
  Controller().AddScoreToLeaderBoard("board-level", 5);
  ASSERT_EQ(games.Reports().size(), 1u);
  EXPECT_EQ(games.Reports()[0].leaderboardId, "board-level");
  EXPECT_EQ(games.Reports()[0].score, 5);
}

TEST_F(GamesScene, SignInButtonWhileSignedInSignsInAgainAndOnlyLogs) {
  Open();
  ASSERT_TRUE(games.LocalUserAuthenticated());
  // The number of saved keys is compared at the end, so a retry that added one to the store would
  // be noticed.
  const auto keys = store->All().size();
  const std::size_t before = log.Count();
  games.SetSignInResult(SignInStatus::Canceled);
  Press("Canvas/SignIn");
  EXPECT_EQ(games.SignInRequests().back(), "manual");
  const std::string failed =
      std::string(GamesServiceController::kServiceName) + " [Canceled] Kayıt Başarısız!";
  const auto lines = Lines(before);
  // Searched for rather than compared as a whole, since the service's debug lines are in the list
  // too.
  EXPECT_NE(std::find(lines.begin(), lines.end(), failed), lines.end());
  EXPECT_TRUE(games.LocalUserAuthenticated()) << "a failed retry signs no one out";
  EXPECT_EQ(store->All().size(), keys);
}

TEST_F(GamesScene, LeaderboardButtonAsksForTheConfiguredBoardSignedInOrNot) {
  games.SetSignInResult(SignInStatus::Canceled);
  Open();
  const std::size_t before = log.Count();
  Press("Canvas/Leaderboard");
  EXPECT_TRUE(games.LeaderboardScreens().empty());
  // One press makes two requests, one for the configured board and one naming none, and each
  // refusal leaves its own line. Signed in, the same press records "board-level" and then an empty
  // name.
  EXPECT_EQ(Lines(before),
            (std::vector<std::string>{"Leaderboard screen not shown: not signed in",
                                      "Leaderboard screen not shown: not signed in"}))
      << "both requests reach the platform, which refuses them";
  // Set on the service directly, so the component takes no part in this sign-in and the button
  // must still work.
  games.SetSignedIn(true);
  Press("Canvas/Leaderboard");
  EXPECT_EQ(games.LeaderboardScreens(), (std::vector<std::string>{"board-level", ""}));
}

}  // namespace
}  // namespace tdk::test
