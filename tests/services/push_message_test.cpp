// Push messages as the scene starts them: the dependency check and its answers, token and
// message events, and events after the scene has ended.

#include <fstream>
#include <sstream>
#include <string>

#include "services_world.h"

namespace tdk::test::services {
namespace {

class PushEvents : public ServicesWorld {
 protected:
  /// Opens the scene and waits until the check has answered and the SDK is up.
  void OpenReady() {
    Open("Push");
    ASSERT_TRUE(WaitFor([this] { return push->Initialized(); }));
    Frames(1);  // the token issued at start-up arrives
  }
  std::string FileText(const std::string& name) const {
    std::ifstream in(dir / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(PushEvents, AnAvailableCheckStartsTheSdkAndItsTokenIsLoggedWithoutItsValue) {
  // The journal and game.log as the game writes them, with an event sent on the way.
  LocalAnalytics journal(&files, log);
  log.OpenFile(dir / "game.log");
  analyticsService = &journal;
  OpenReady();
  journal.DesignEvent("MenuOpened");
  const std::string issued = push->Token();
  ASSERT_FALSE(issued.empty());
  ASSERT_TRUE(push->RaiseToken("raised-token-1234"));
  Frames(1);
  EXPECT_EQ(push->Checks(), 1);
  EXPECT_EQ(Logged(LogLevel::Info, "Received a registration token"), 2);
  for (const std::string& token : {issued, std::string("raised-token-1234")}) {
    EXPECT_EQ(Lines(token), 0) << token;
    EXPECT_EQ(FileText("game.log").find(token), std::string::npos) << token;
    EXPECT_EQ(FileText(std::string(LocalAnalytics::kJournal)).find(token), std::string::npos);
  }
  EXPECT_NE(FileText(std::string(LocalAnalytics::kJournal)).find("MenuOpened"), std::string::npos);
}

TEST_F(PushEvents, AMessageLogsItsSender) {
  OpenReady();
  ASSERT_TRUE(push->RaiseMessage({"campaign@torqueduke", {{"offer", "fuel"}}}));
  EXPECT_EQ(Lines("Received a new message from: "), 0);  // between frames, not at once
  Frames(1);
  EXPECT_EQ(Logged(LogLevel::Info, "Received a new message from: campaign@torqueduke"), 1);
}

TEST_F(PushEvents, MissingDependenciesLogTheStatusAndNoEventEverComes) {
  struct Case {
    DependencyStatus status;
    const char* name;
  };
  const Case cases[] = {
      {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
      {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
      {DependencyStatus::UnavailableOther, "UnavailableOther"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    push->SetDependencyStatus(c.status);
    Open("Push");
    ASSERT_TRUE(WaitFor([this] { return Lines("Could not resolve") > 0; }));
    EXPECT_EQ(Logged(LogLevel::Error,
                     std::string("Could not resolve all push messaging dependencies: ") + c.name),
              1);
    EXPECT_FALSE(push->Initialized());
    EXPECT_FALSE(push->RaiseToken("t"));
    EXPECT_FALSE(push->RaiseMessage({"someone", {}}));
    Frames(2);
    EXPECT_EQ(Lines("Received"), 0);
  }
}

TEST_F(PushEvents, EventsAfterTheSceneHasEndedReachNothingAndALateCheckStillStartsTheSdk) {
  push->SetCheckDelayMs(50);
  Open("Push");
  EXPECT_EQ(push->Subscriptions(), 2u);
  Load("Elsewhere");
  EXPECT_EQ(push->Subscriptions(), 0u);
  // The check answers after its scene has gone; it reaches only the SDK and the log.
  ASSERT_TRUE(WaitFor([this] { return push->Initialized(); }));
  ASSERT_TRUE(push->RaiseMessage({"late", {}}));
  Frames(2);
  EXPECT_EQ(Lines("Received"), 0);
  // Back in a scene with the component, events reach it again.
  Load("Push");
  ASSERT_TRUE(push->RaiseMessage({"again", {}}));
  Frames(1);
  EXPECT_EQ(Logged(LogLevel::Info, "Received a new message from: again"), 1);
}

}  // namespace
}  // namespace tdk::test::services
