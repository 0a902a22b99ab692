#pragma once
// The social network's buttons: log in and out, show the player's first name and picture,
// ask for the friends, share the game's link and report an app event after each share.

#include <string>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/sdk/social.h"

namespace tdk {

class SocialManager : public Behaviour<SocialManager> {
 public:
  static constexpr std::string_view kTypeName = "SocialManager";
  static void Bind(Binder<SocialManager>& b);

  Ref<ui::Text> Social_userName;  ///< the player's first name
  Ref<ui::Image> Social_useerDp;  ///< the player's profile picture

  /// Settings of the shared link.
  static constexpr std::string_view kShareUrlSetting = "shareContentUrl";
  static constexpr std::string_view kShareTitleSetting = "shareTitle";
  static constexpr std::string_view kShareDescriptionSetting = "shareDescription";

  void Awake() override;
  void OnDestroy() override;
  /// The SDK is ready: report the login state and fill the widgets when logged in.
  void SetInit();
  /// The SDK's screen covers the game (false) or has gone (true): pause or resume.
  void OnGameShown(bool isGameShown);
  /// Login button.
  void SocialLogin();
  /// Logout button: starts SocialLogout.
  void CallLogout();
  /// Logs out and waits, a frame at a time, until the SDK has; then clears the widgets.
  Routine SocialLogout();
  /// Friends button: the answer goes to the log.
  void GetFriendsPlayingThisGame();
  /// Share button.
  void Sharefeed();
  /// Sends the spent-credits app event with `coins` and the content id `item`.
  void SpentCoins(int coins, std::string item);
  /// Asks for the name and the picture when logged in.
  void DealWithSocialMenus(bool isLoggedIn);
  /// The login's answer.
  void AuthCallBack(SocialResult result);
  /// The first-name answer.
  void DisplayUsername(GraphResult result);
  /// The picture answer.
  void DisplayProfilePic(GraphResult result);
  /// The share's answer.
  void ShareCallback(SocialResult result);

 private:
  Social* Sdk() const;
  bool covered_ = false;  // the network's screen is up and this component paused the game
  void LogLoginState(bool isLoggedIn);
};

}  // namespace tdk
