/*
 * Runs the social network features: login and logout, the player's name and picture, sharing, the
 * friends request and app events. Awake starts the SDK; once that is ready, SetInit reads the
 * login state, while a later login arrives at AuthCallBack. Both pass the state to
 * DealWithSocialMenus, which requests the name and picture that the two display handlers put on
 * screen. Callbacks hold a Ref, so an answer to a destroyed component is dropped. Raw answers and
 * error texts pass through WithoutTokens before they are logged.
 */
#include "services/SocialManager.h"

#include <regex>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"

namespace tdk {

namespace {

constexpr const char* kNamePath = "/me?fields=first_name";
constexpr const char* kPicturePath = "/me/picture?type=square&height=128&width=128";
constexpr const char* kFriendsPath = "/me/friends";
// Repeats the height and width asked for in kPicturePath; change them together, or the sprite's
// rectangle no longer matches the requested picture.
constexpr float kPictureSize = 128.f;

// The network's answers can carry the player's access token (the friends list's paging
// address does); it must never reach the log.
std::string WithoutTokens(const std::string& text) {
  static const std::regex query(R"((access_token=)[^&"\s\\]+)");
  // The JSON member form: everything up to the closing quote is replaced, while the member's name
  // and its quotes stay.
  static const std::regex member(R"(("access_token"\s*:\s*")[^"]*)");
  return std::regex_replace(std::regex_replace(text, query, "$1<hidden>"), member, "$1<hidden>");
}

// An error that is present but empty counts as none. After a true result the caller may
// dereference the optional.
bool HasError(const std::optional<std::string>& error) { return error && !error->empty(); }

std::string Setting(const Engine& engine, std::string_view name) {
  const Settings* settings = engine.services().settings;
  return settings != nullptr ? settings->GetOr(name, "") : std::string();
}

// The network may answer after this scene has gone: the answer reaches `manager` only while
// it lives.
template <class Answer>
std::function<void(const Answer&)> WhileAlive(SocialManager& manager,
                                              void (SocialManager::*handler)(Answer)) {
  // Handlers take their answer by value, so each call works on its own copy and does not depend on
  // how long the SDK keeps the original.
  return [self = Ref<SocialManager>(&manager), handler](const Answer& answer) {
    if (SocialManager* s = self.get()) (s->*handler)(answer);
  };
}

}  // namespace

void SocialManager::Bind(Binder<SocialManager>& b) {
  b.Field("Social_userName", &SocialManager::Social_userName)
      .Field("Social_useerDp", &SocialManager::Social_useerDp)
      .Method("SetInit", &SocialManager::SetInit)
      .Method("OnGameShown", &SocialManager::OnGameShown)
      .Method("SocialLogin", &SocialManager::SocialLogin)
      .Method("CallLogout", &SocialManager::CallLogout)
      .Method("SocialLogout", &SocialManager::SocialLogout)
      .Method("GetFriendsPlayingThisGame", &SocialManager::GetFriendsPlayingThisGame)
      .Method("Sharefeed", &SocialManager::Sharefeed)
      .Method("SpentCoins", &SocialManager::SpentCoins)
      .Method("DealWithSocialMenus", &SocialManager::DealWithSocialMenus)
      .Method("AuthCallBack", &SocialManager::AuthCallBack)
      .Method("DisplayUsername", &SocialManager::DisplayUsername)
      .Method("DisplayProfilePic", &SocialManager::DisplayProfilePic)
      .Method("ShareCallback", &SocialManager::ShareCallback);
}

// Null when the engine has no social service, so each caller tests the result before using it.
Social* SocialManager::Sdk() const { return engine().Service<Social>(); }

void SocialManager::Awake() {
  Social* social = Sdk();
  if (social == nullptr) return;
  // The login state is not read here but in SetInit, which runs when the SDK reports that it is
  // ready.
  social->Init(
      [self = Ref<SocialManager>(this)] {
        if (SocialManager* s = self.get()) s->SetInit();
      },
      WhileAlive(*this, &SocialManager::OnGameShown));
}

void SocialManager::LogLoginState(bool isLoggedIn) {
  engine().log().Info(isLoggedIn ? "Social: the user is logged in"
                                 : "Social: the user is not logged in");
}

// When the SDK already reports a login at this point, the name and picture are fetched without the
// player having to log in again.
void SocialManager::SetInit() {
  Social* social = Sdk();
  if (social == nullptr) return;
  LogLoginState(social->IsLoggedIn());
  DealWithSocialMenus(social->IsLoggedIn());
}

// The network's answer can no longer reach this component to resume the game; resume now.
void SocialManager::OnDestroy() {
  // With no pause from OnGameShown in force, the time scale is left as it is.
  if (covered_) engine().time().SetTimeScale(1.f);
}

// False means the game is covered: the time scale drops to 0, and the next true sets it to 1.
// covered_ remembers the pause so that OnDestroy can end it.
void SocialManager::OnGameShown(bool isGameShown) {
  covered_ = !isGameShown;
  engine().time().SetTimeScale(isGameShown ? 1.f : 0.f);
}

void SocialManager::SocialLogin() {
  Social* social = Sdk();
  if (social == nullptr) return;
  social->LogInWithReadPermissions({"public_profile", "user_friends"},
                                   WhileAlive(*this, &SocialManager::AuthCallBack));
}

void SocialManager::CallLogout() { StartCoroutine(SocialLogout()); }

Routine SocialManager::SocialLogout() {
  Social* social = Sdk();
  if (social == nullptr) co_return;
  social->LogOut();
  // LogOut need not take effect at once, so the state is polled once per frame. Without the wait
  // inside the loop, the frame could never finish. The name and picture are cleared only after the
  // SDK reports the logout.
  while (social->IsLoggedIn()) {
    engine().log().Info("Logging Out");
    co_await next_frame();
  }
  engine().log().Info("Logout Successful");
  if (ui::Image* picture = Social_useerDp.get()) picture->sprite.clear();
  if (ui::Text* name = Social_userName.get()) name->text.clear();
}

void SocialManager::GetFriendsPlayingThisGame() {
  Social* social = Sdk();
  if (social == nullptr) return;
  // Written as its own lambda because there is no handler method to give WhileAlive; the Ref check
  // protects it in the same way.
  social->GraphGet(kFriendsPath, [self = Ref<SocialManager>(this)](const GraphResult& result) {
    if (SocialManager* s = self.get())
      s->engine().log().Info("the raw" + WithoutTokens(result.rawResult));
  });
}

void SocialManager::Sharefeed() {
  Social* social = Sdk();
  if (social == nullptr) return;
  social->ShareLink(Setting(engine(), kShareUrlSetting), Setting(engine(), kShareTitleSetting),
                    Setting(engine(), kShareDescriptionSetting), "",
                    WhileAlive(*this, &SocialManager::ShareCallback));
}

// Only reports spending as an app event and changes no balance: `coins` becomes the event's value
// and `item` its content id parameter.
void SocialManager::SpentCoins(int coins, std::string item) {
  Social* social = Sdk();
  if (social == nullptr) return;
  social->LogAppEvent(std::string(kSpentCreditsEvent), static_cast<float>(coins),
                      {{std::string(kContentIdParameter), std::move(item)}});
}

// Acts only on a login; clearing the name and picture is left to SocialLogout. The two requests
// are separate, so the name can appear even if the picture fails.
void SocialManager::DealWithSocialMenus(bool isLoggedIn) {
  Social* social = Sdk();
  if (!isLoggedIn || social == nullptr) return;
  social->GraphGet(kNamePath, WhileAlive(*this, &SocialManager::DisplayUsername));
  social->GraphGet(kPicturePath, WhileAlive(*this, &SocialManager::DisplayProfilePic));
}

void SocialManager::AuthCallBack(SocialResult result) {
  if (HasError(result.error)) {
    engine().log().Info(WithoutTokens(*result.error));
    return;
  }
  // The lack of an error is not taken as a login: the SDK is asked again, so an attempt that ended
  // without one is logged as not logged in and requests nothing.
  Social* social = Sdk();
  const bool loggedIn = social != nullptr && social->IsLoggedIn();
  LogLoginState(loggedIn);
  DealWithSocialMenus(loggedIn);
}

void SocialManager::DisplayUsername(GraphResult result) {
  if (HasError(result.error)) {
    engine().log().Info(WithoutTokens(*result.error));
    return;
  }
  const auto entry = result.resultDictionary.find("first_name");
  // An answer without first_name gives an empty string, which clears the label instead of leaving
  // an earlier name there.
  const std::string name = entry != result.resultDictionary.end() ? entry->second : "";
  if (ui::Text* label = Social_userName.get()) label->text = name;
  engine().log().Info(name);
}

void SocialManager::DisplayProfilePic(GraphResult result) {
  // The texture decides here, not the error: an answer without one leaves the current picture in
  // place and logs the error text, or an empty line if there is none.
  if (!result.texture) {
    engine().log().Info(WithoutTokens(result.error.value_or("")));
    return;
  }
  engine().log().Info("Profile Pic");
  if (ui::Image* picture = Social_useerDp.get()) {
    picture->sprite = ui::SpriteFromTexture(result.texture->id, {0.f, 0.f},
                                            {kPictureSize, kPictureSize}, {0.f, 0.f});
  }
}

void SocialManager::ShareCallback(SocialResult result) {
  engine().log().Info("ShareCallback");
  SpentCoins(2, "sharelink");
  if (HasError(result.error)) {
    engine().log().Error(WithoutTokens(*result.error));
  } else {
    engine().log().Info(WithoutTokens(result.rawResult));
  }
}

}  // namespace tdk
