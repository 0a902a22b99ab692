// The social panel through its buttons: start-up with and without a logged-in player, login
// answers, sharing, the friends list, logging out over several frames, and answers that come
// after the scene has gone.

#include <map>
#include <string>
#include <vector>

#include "services_world.h"

namespace tdk::test::services {
namespace {

constexpr const char* kNamePath = "/me?fields=first_name";
// Both paths are compared character for character with what the local network recorded, so a
// changed field or size in the request fails the tests here.
constexpr const char* kPicturePath = "/me/picture?type=square&height=128&width=128";
// The picture widget holds its sprite as text: the texture's id, then the rectangle cut from it
// and the pivot.
constexpr const char* kPictureSprite = "social-profile[0,0 128x128 pivot 0,0]";

class SocialPanel : public ServicesWorld {
 protected:
  std::string Name() const { return Text("Canvas/UserName"); }
  std::string Picture() const { return Get<ui::Image>("Canvas/Picture").sprite; }
  /// Opens the scene and runs until the SDK's start-up answers are in.
  void OpenSocial() { Open("Social", 4); }
};

TEST_F(SocialPanel, StartingLoggedInShowsNameAndPictureAndStartingLoggedOutAsksNothing) {
  struct Case {
    bool loggedIn;
    std::vector<std::string> requests;
    const char* line;
    std::string name;
    std::string picture;
  };
  const Case cases[] = {
      {true, {kNamePath, kPicturePath}, "Social: the user is logged in", "Duke", kPictureSprite},
      {false, {}, "Social: the user is not logged in", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loggedIn ? "logged in" : "logged out");
    // Fresh replaces the social provider, so an answer has to be set after it, and before Open,
    // where the start-up question is put to that provider.
    Fresh();
    social->SetLoggedIn(c.loggedIn);
    // Two frames instead of OpenSocial's four, so that the requests are checked early; the name
    // and picture have to be in place one frame later.
    Open("Social", 2);
    EXPECT_EQ(social->GraphRequests(), c.requests);  // asked for at once, on the init answer
    Frames(1);
    EXPECT_EQ(Logged(LogLevel::Info, c.line), 1);
    EXPECT_EQ(Name(), c.name);
    EXPECT_EQ(Picture(), c.picture);
    EXPECT_EQ(Logged(LogLevel::Info, "Profile Pic"), c.loggedIn ? 1 : 0);
  }
}

// A successful login leads to the same name and picture requests as starting logged in. A
// cancelled or failed one asks for nothing and leaves the name empty.
TEST_F(SocialPanel, LoginAsksBothPermissionsInOrderAndAnswersByItsKind) {
  struct Case {
    LocalSocial::Answer answer;
    const char* line;  // what the answer logs
    std::string name;  // shown afterwards
  };
  const Case cases[] = {
      {LocalSocial::Answer::Success, "Social: the user is logged in", "Duke"},
      {LocalSocial::Answer::Cancel, "Social: the user is not logged in", ""},
      {LocalSocial::Answer::Error, "login failed", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    social->SetLoginAnswer(c.answer);
    OpenSocial();
    // Starting logged out has already logged "Social: the user is not logged in". With the old
    // mark the Cancel case would count two such lines instead of one.
    mark = log.Count();  // what the login itself logs
    Press("Canvas/SocialLogin");
    Frames(3);
    ASSERT_EQ(social->Logins().size(), 1u);
    EXPECT_EQ(social->Logins()[0], (std::vector<std::string>{"public_profile", "user_friends"}));
    EXPECT_EQ(Logged(LogLevel::Info, c.line), 1);
    EXPECT_EQ(Name(), c.name);
    EXPECT_EQ(social->GraphRequests().size(), c.name.empty() ? 0u : 2u);
    // The login answer carries the access token; it never reaches the log.
    if (c.answer == LocalSocial::Answer::Success) {
      // An empty token has to be ruled out first: an empty fragment is found in every line, so the
      // count below would say nothing about a leak.
      ASSERT_FALSE(social->AccessToken().empty());
      EXPECT_EQ(Lines(social->AccessToken()), 0);
    }
  }
}

TEST_F(SocialPanel, TheNetworkScreenPausesTheGameAndAlwaysResumesAtOne) {
  // The starting scales 0 and 0.5 show that the earlier value is not restored: 0.5 goes to 0 on
  // the press and comes back as 1.
  for (float before : {1.f, 0.f, 0.5f}) {
    SCOPED_TRACE(before);
    Fresh();
    OpenSocial();
    engine->time().SetTimeScale(before);
    Press("Canvas/Sharefeed");
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.f);
  }
}

// The answer's kind decides just the last log line and its level. The "ShareCallback" line and the
// app event come once in each case, even when the share was cancelled or failed.
TEST_F(SocialPanel, EveryShareAnswerSendsTheSpentCreditsEventAndLogsByItsKind) {
  struct Case {
    LocalSocial::Answer answer;
    LogLevel level;
    std::string line;
  };
  const Case cases[] = {
      {LocalSocial::Answer::Success, LogLevel::Info, R"({"postId":"10001_1"})"},
      {LocalSocial::Answer::Cancel, LogLevel::Info, R"({"cancelled":true})"},
      {LocalSocial::Answer::Error, LogLevel::Error, "share failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    social->SetLoggedIn(true);
    social->SetShareAnswer(c.answer);
    OpenSocial();
    Press("Canvas/Sharefeed");
    EXPECT_TRUE(social->AppEvents().empty());  // only once the network answers
    Frames(1);
    ASSERT_EQ(social->Shares().size(), 1u);
    // The link, title and description come from the settings that the fixture's constructor fills
    // in, while the photo stays empty.
    EXPECT_EQ(social->Shares()[0].contentUrl, kShareUrl);
    EXPECT_EQ(social->Shares()[0].title, "Torque Duke");
    EXPECT_EQ(social->Shares()[0].description, "Race six cities");
    EXPECT_EQ(social->Shares()[0].photoUrl, "");
    EXPECT_EQ(Logged(LogLevel::Info, "ShareCallback"), 1);
    ASSERT_EQ(social->AppEvents().size(), 1u);
    const LocalSocial::AppEvent& event = social->AppEvents()[0];
    EXPECT_EQ(event.name, kSpentCreditsEvent);
    EXPECT_FLOAT_EQ(event.valueToSum, 2.f);
    EXPECT_EQ(
        event.parameters,
        (std::map<std::string, std::string>{{std::string(kContentIdParameter), "sharelink"}}));
    EXPECT_EQ(Logged(c.level, c.line), 1);
  }
}

TEST_F(SocialPanel, LogoutPrintsOncePerFrameTheNetworkTakesAndClearsTheWidgetsAtTheEnd) {
  // With 0 frames the loop below is skipped and the logout must be complete right after the press.
  // With 4, the line count goes 1, 2, 3, 4 while name and picture stay, and the fourth frame ends
  // it.
  for (int frames : {0, 1, 4}) {
    SCOPED_TRACE(frames);
    Fresh();
    social->SetLoggedIn(true);
    social->SetLogoutFrames(frames);
    OpenSocial();
    ASSERT_EQ(Name(), "Duke");
    Press("Canvas/CallLogout");
    for (int i = 0; i < frames; ++i) {
      EXPECT_EQ(Logged(LogLevel::Info, "Logging Out"), i + 1);
      EXPECT_EQ(Logged(LogLevel::Info, "Logout Successful"), 0);
      EXPECT_EQ(Name(), "Duke");
      EXPECT_EQ(Picture(), kPictureSprite);
      Frames(1);
    }
    EXPECT_EQ(Logged(LogLevel::Info, "Logging Out"), frames);
    EXPECT_EQ(Logged(LogLevel::Info, "Logout Successful"), 1);
    EXPECT_EQ(Name(), "");
    EXPECT_EQ(Picture(), "");
    EXPECT_FALSE(social->IsLoggedIn());
  }
}

TEST_F(SocialPanel, ANameAnswerWithoutTheFirstNameShowsAnEmptyName) {
  social->SetLoggedIn(true);
  // The answer still arrives but lacks first_name. That counts as an empty name, not as a failure,
  // and the picture is handled independently of it.
  social->SetFirstName(std::nullopt);
  OpenSocial();
  EXPECT_EQ(Name(), "");
  EXPECT_EQ(Picture(), kPictureSprite);
}

TEST_F(SocialPanel, FailedGraphAnswersAreLoggedAndTheWidgetsKeepTheirContent) {
  social->SetLoggedIn(true);
  OpenSocial();
  // Failure is switched on after the start-up answers have filled the widgets. The new first name
  // makes a wrong update visible: the label would no longer read "Duke".
  social->SetFailGraph(true);
  social->SetFirstName("Someone");
  // None of the scene's buttons leads to this method, so it is called by name. True stands for
  // logged in and sends both requests again.
  CallMethod(Get<SocialManager>("SocialManager"), "DealWithSocialMenus", {Value(true)});
  Frames(1);
  EXPECT_EQ(Logged(LogLevel::Info, "graph request failed"), 2);  // name and picture
  EXPECT_EQ(Name(), "Duke");
  EXPECT_EQ(Picture(), kPictureSprite);
}

TEST_F(SocialPanel, TheFriendsAnswerIsLoggedRawWithoutTheAccessToken) {
  social->SetLoggedIn(true);
  OpenSocial();
  const std::string token = social->AccessToken();
  Press("Canvas/GetFriendsPlayingThisGame");
  Frames(1);
  EXPECT_EQ(social->GraphRequests().back(), "/me/friends");
  // The body follows its prefix without a space. The token's place in it is still visible as
  // "<hidden>", which shows that it was replaced and not that the answer came without one.
  ASSERT_EQ(Lines("the raw{"), 1);
  EXPECT_EQ(Lines(R"({"name":"Ayla")"), 1);
  EXPECT_EQ(Lines("access_token=<hidden>"), 1);
  EXPECT_EQ(Lines(token), 0);
}

TEST_F(SocialPanel, UnsetWidgetsAreSkippedAndEverythingElseHappens) {
  social->SetLoggedIn(true);
  Open("SocialWithoutWidgets", 4);
  // With no label to read, the log is the evidence that the name and picture answers were handled
  // and did not stop at the missing widgets.
  EXPECT_EQ(Logged(LogLevel::Info, "Duke"), 1);
  EXPECT_EQ(Logged(LogLevel::Info, "Profile Pic"), 1);
  CallMethod(Get<SocialManager>("SocialManager"), "CallLogout", {});
  Frames(4);
  EXPECT_EQ(Logged(LogLevel::Info, "Logout Successful"), 1);
  EXPECT_FALSE(social->IsLoggedIn());
}

// Calls the handlers directly with records, bypassing the network, to pin down which fields each
// of them reads.
TEST_F(SocialPanel, TheAnswerHandlersTakeRecordsAsTheDriverSendsThem) {
  OpenSocial();
  SocialManager& manager = Get<SocialManager>("SocialManager");
  const Value name(
      Value::Record{{"resultDictionary", Value(Value::Record{{"first_name", Value("Zeynep")}})}});
  ASSERT_TRUE(CallMethod(manager, "DisplayUsername", {name}).ok);
  EXPECT_EQ(Name(), "Zeynep");
  // The texture is 256 wide, yet the sprite is still cut to 128x128 from its corner: the rectangle
  // does not follow the texture's size.
  const Value picture(Value::Record{
      {"texture", Value(Value::Record{{"id", Value("avatar")}, {"width", Value(256)}})}});
  ASSERT_TRUE(CallMethod(manager, "DisplayProfilePic", {picture}).ok);
  EXPECT_EQ(Picture(), "avatar[0,0 128x128 pivot 0,0]");
  const Value failed(Value::Record{{"error", Value("denied")}});
  ASSERT_TRUE(CallMethod(manager, "ShareCallback", {failed}).ok);
  EXPECT_EQ(Logged(LogLevel::Error, "denied"), 1);
  // A record with nothing but an unknown field makes the call fail; it is not taken for an answer
  // without a name.
  EXPECT_FALSE(
      CallMethod(manager, "DisplayUsername", {Value(Value::Record{{"nope", Value(1)}})}).ok);
}

TEST_F(SocialPanel, AnswersAfterTheSceneHasEndedReachNothing) {
  social->SetLoggedIn(true);
  OpenSocial();
  // Set after start-up, so that it delays just the three answers asked for below. They fall due
  // after 3 frames, within the 4 that "Elsewhere" runs, when the component is gone.
  social->SetAnswerFrames(3);
  Press("Canvas/SocialLogin");
  Press("Canvas/Sharefeed");
  Press("Canvas/GetFriendsPlayingThisGame");
  // The share has paused the game when the scene is left. Without the return to 1 checked at the
  // end, the next scene would stand still.
  ASSERT_FLOAT_EQ(engine->time().timeScale(), 0.f);
  Load("Elsewhere", 4);
  EXPECT_EQ(Logged(LogLevel::Info, "ShareCallback"), 0);
  EXPECT_EQ(Lines("the raw"), 0);
  EXPECT_TRUE(social->AppEvents().empty());
  EXPECT_TRUE(social->IsLoggedIn());  // the login itself went through
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.f);
}

}  // namespace
}  // namespace tdk::test::services
