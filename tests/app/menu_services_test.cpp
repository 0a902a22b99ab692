// The online services of the real build through the driver, as QA reaches them: analytics on
// the boot screen, the rate offer's panels, the social panel, push events and the review
// prompt, with the providers configured by the "sdk" command.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/driver.h"
#include "content/first_run_scenes.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

// Exercises the game's online providers through JSON requests to the driver and checks the state,
// widgets and logs that come back. Send carries a request and fails the test unless the answer is
// ok, and Sdk builds on it to configure a provider or read its state. PushReady polls through
// both. A test whose request must be refused calls the driver directly, since Send would count the
// refusal as a failure. Providers are mostly configured before the scene that uses them is loaded.
class MenuServices : public GameWorld {
 protected:
  MenuServices() : GameWorld("menu-services", 5) {}
  /// Sends one request, which must be answered ok; every answer is kept.
  Json Send(const Json& request) {
    // The driver takes and returns one line of JSON, so the request is written compactly.
    const std::string line = driver_.Handle(CompactJson(request));
    answers_ += line + "\n";
    auto answer = ParseJson(line);
    EXPECT_TRUE(answer && (*answer)["ok"] == true) << CompactJson(request) << " -> " << line;
    // An answer that does not parse becomes a null value; the expectation above has already failed
    // by then, but the test runs on.
    return answer.value_or(Json());
  }
  // With the default empty config this only reads the provider's state; with keys it applies them
  // first and returns the state after.
  Json Sdk(const std::string& name, const Json& config = Json::object()) {
    return Send({{"op", "sdk"}, {"name", name}, {"config", config}})["state"];
  }
  /// Steps frames, letting real time pass for the push worker, until the SDK is up.
  bool PushReady() {
    // Each failed poll sleeps at least 1 ms and steps one frame, so the wait gives up only after
    // two seconds or more of real time. Frames alone would not do, as the worker runs in real
    // time.
    for (int i = 0; i < 2000; ++i) {
      if (Sdk("push")["initialized"] == true) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Send({{"op", "step"}});
    }
    return false;
  }
  bool Logged(const std::string& text) { return game_.log.Contains(text); }

  // Built after the GameWorld base, so game_ exists when the driver takes it.
  Driver driver_{game_};
  // Filled by Send alone, so a line obtained straight from driver_.Handle is not in it.
  std::string answers_;
};

TEST_F(MenuServices, TheBootScreenStartsAnalytics) {
  EXPECT_EQ(Sdk("analytics")["initialized"], false);
  Send({{"op", "load"}, {"scene", std::string(kBootScene)}});
  Send({{"op", "step"}});
  EXPECT_EQ(Sdk("analytics")["initialized"], true);
}

TEST_F(MenuServices, TheOfferListStartsWithTheRatePanelWhichShowsAboutOneEntryInFour) {
  // Both values are stored before the first load, so all 80 menu entries see the same progress.
  Send({{"op", "store.set"}, {"key", "firstlogin_menu"}, {"type", "int"}, {"value", 1}});
  Send({{"op", "store.set"}, {"key", "_istanbul"}, {"type", "int"}, {"value", 1}});
  int shown = 0;
  constexpr int kEntries = 80;
  for (int i = 0; i < kEntries; ++i) {
    Send({{"op", "load"}, {"scene", "MENU"}});
    const Json list =
        Send({{"op", "get"}, {"component", "OffersManager"}, {"field", "offersPanel"}})["value"];
    // Stops the test before list[0] is read from a list of the wrong length.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["path"], "Canvas/RatePanel");
    if (list[0]["active"] == true) ++shown;
  }
  // One in four of 80 entries is 20. The bounds are strict, so 9 to 31 showings pass, which leaves
  // room for chance but rules out a panel shown on nearly all entries or hardly any.
  EXPECT_GT(shown, kEntries / 4 - 12);
  EXPECT_LT(shown, kEntries / 4 + 12);
}

TEST_F(MenuServices, TheSocialPanelShowsTheProfileAndSharesTheLink) {
  // The profile is set before the menu loads, so the name is there for the scene to pick up. The
  // share is set to cancel, yet the checks below still expect the share and its app event to be
  // recorded.
  Sdk("social", {{"loggedIn", true}, {"firstName", "Ayla"}, {"share", "cancel"}});
  Send({{"op", "load"}, {"scene", "MENU"}});
  Send({{"op", "step"}, {"frames", 3}});
  const Json name = Send({{"op", "widget"}, {"path", "Canvas/Social/UserName"}});
  EXPECT_EQ(name["text"], "Ayla");
  // The presses follow the player's way from home to the profile, on to the social panel and then
  // to its share button.
  EXPECT_EQ(Send({{"op", "press"}, {"path", "Canvas/Home/Profile"}})["pressed"], true);
  EXPECT_EQ(Send({{"op", "press"}, {"path", "Canvas/Profile/Social"}})["pressed"], true);
  EXPECT_EQ(Send({{"op", "press"}, {"path", "Canvas/Social/Share"}})["pressed"], true);
  Send({{"op", "step"}});
  const Json state = Sdk("social");
  ASSERT_EQ(state["shares"].size(), 1u);
  EXPECT_EQ(state["shares"][0]["contentUrl"],
            "https://play.google.com/store/apps/details?id=com.torqueduke.game");
  EXPECT_EQ(state["shares"][0]["title"], "Torque Duke");
  EXPECT_EQ(
      state["appEvents"],
      Json::parse(
          R"([{"name":"spent_credits","valueToSum":2.0,"parameters":{"content_id":"sharelink"}}])"));
  EXPECT_EQ(Send({{"op", "press"}, {"path", "Canvas/Social/Logout"}})["pressed"], true);
  // Logging out may span several frames (the provider has a logoutFrames setting), so frames pass
  // before the log line and the emptied name are checked.
  Send({{"op", "step"}, {"frames", 5}});
  EXPECT_TRUE(Logged("Logout Successful"));
  EXPECT_EQ(Send({{"op", "widget"}, {"path", "Canvas/Social/UserName"}})["text"], "");
}

TEST_F(MenuServices, PushEventsRaisedFromTheDriverReachTheLogButTheTokenNeverDoes) {
  const std::string token = "secret-token-7731";
  Sdk("push", {{"checkDelayMs", 0}});
  // A token raised before push is up must be refused; the same key is accepted below once
  // PushReady has returned true. It bypasses Send, which expects ok.
  EXPECT_FALSE(ParseJson(driver_.Handle(CompactJson(Json{
                             {"op", "sdk"}, {"name", "push"}, {"config", {{"token", token}}}})))
                   ->at("ok"));
  Send({{"op", "load"}, {"scene", "MENU"}});
  ASSERT_TRUE(PushReady());
  Send({{"op", "step"}});
  Sdk("push", {{"token", token}, {"message", {{"from", "news@torqueduke"}}}});
  // The raised events are looked for in the log only after a frame has run.
  Send({{"op", "step"}});
  EXPECT_TRUE(Logged("Received a registration token"));
  EXPECT_TRUE(Logged("Received a new message from: news@torqueduke"));
  EXPECT_FALSE(Logged(token));
  // The token is searched for in three more places: the log as the driver reports it, the
  // analytics journal and the log file.
  const Json log = Send({{"op", "log"}});
  const Json journal = Send({{"op", "file"}, {"name", "analytics.jsonl"}});
  const Json gameLog = Send({{"op", "file"}, {"name", "game.log"}});
  EXPECT_EQ(CompactJson(log).find(token), std::string::npos);
  EXPECT_EQ(CompactJson(journal).find(token), std::string::npos);
  // Finding the announcement in the file shows that it holds the push lines, so the missing token
  // below is not just the result of an empty file.
  EXPECT_NE(gameLog["text"].get<std::string>().find("Received a registration token"),
            std::string::npos);
  EXPECT_EQ(gameLog["text"].get<std::string>().find(token), std::string::npos);
  // So do the driver's answers.
  EXPECT_EQ(answers_.find(token), std::string::npos);
}

TEST_F(MenuServices, TheReviewPromptIsRetriedAfterAFailedRequestUntilALaunchGoesThrough) {
  Sdk("review", {{"request", "ErrorRequestingFlow"}});
  Send({{"op", "store.set"}, {"key", "_istanbul"}, {"type", "int"}, {"value", 1}});  // raced
  // Kept as a value because the same request is sent before and after the launch.
  const Json firstrev = {{"op", "store.get"}, {"key", "firstrev"}, {"type", "int"}};
  Send({{"op", "load"}, {"scene", "MENU"}});
  Send({{"op", "wait"}, {"seconds", 2.5}});
  EXPECT_EQ(Sdk("review")["requests"], 1);
  // A failed request leaves the flag at 0, which is what lets the next menu entry ask again.
  EXPECT_EQ(Send(firstrev)["value"], 0);
  Sdk("review", {{"request", "NoError"}});
  Send({{"op", "load"}, {"scene", "MENU"}});
  Send({{"op", "wait"}, {"seconds", 2.5}});
  // Two menu entries made two managers and two requests, but only the second request succeeded and
  // led to a launch.
  EXPECT_EQ(Sdk("review"), (Json{{"managers", 2}, {"requests", 2}, {"launches", 1}}));
  EXPECT_EQ(Send(firstrev)["value"], 1);
  Send({{"op", "load"}, {"scene", "MENU"}});
  Send({{"op", "wait"}, {"seconds", 2.5}});
  // With firstrev at 1 the third entry asks no more, so the count stays at 2.
  EXPECT_EQ(Sdk("review")["requests"], 2);
}

TEST_F(MenuServices, ProviderSettingsOfTheWrongKindAreRefusedAndChangeNothing) {
  // The rows cover an unknown word, a negative count, an unknown key after a good one, a delay out
  // of range, a number where text belongs and an unknown key alone.
  const Json refused[] = {
      {{"name", "social"}, {"config", {{"login", "maybe"}}}},
      {{"name", "social"}, {"config", {{"logoutFrames", -1}}}},
      {{"name", "social"}, {"config", {{"loggedIn", true}, {"unknown", 1}}}},
      {{"name", "push"}, {"config", {{"dependencies", "Sometimes"}}}},
      {{"name", "push"}, {"config", {{"checkDelayMs", 1e12}}}},
      {{"name", "push"}, {"config", {{"message", {{"from", 7}}}}}},
      {{"name", "review"}, {"config", {{"request", "Later"}}}},
      {{"name", "review"}, {"config", {{"rating", "NoError"}}}},
  };
  // Taken by copy, because the op is added to each request.
  for (Json request : refused) {
    request["op"] = "sdk";
    const auto answer = ParseJson(driver_.Handle(CompactJson(request)));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["ok"], false) << CompactJson(request);
    EXPECT_TRUE((*answer)["error"].is_string());
  }
  // Keys before the bad one apply, as each key is a setting of its own; the rest do not.
  EXPECT_EQ(Sdk("social")["loggedIn"], true);
  EXPECT_EQ(Sdk("review"), (Json{{"managers", 0}, {"requests", 0}, {"launches", 0}}));
}

}  // namespace
}  // namespace tdk::test
