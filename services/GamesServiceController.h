#pragma once
// Sign-in to the games service when a scene starts, the sign-in and leaderboard buttons, and
// the level score report the reward scene makes. Sign-in results go to the log only; nothing
// here touches game state.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/sdk/games_service.h"

namespace tdk {

class GamesServiceController : public Behaviour<GamesServiceController> {
 public:
  static constexpr std::string_view kTypeName = "GamesServiceController";
  static void Bind(Binder<GamesServiceController>& b);

  /// Kept for the service's contract; whether the player is signed in is asked of the
  /// platform at each report, never remembered here.
  static inline bool isAuthenticated = false;

  void Start() override;
  /// Prepares the SDK, makes it the social platform and starts its automatic sign-in.
  void Initialize();
  /// The SDK's automatic sign-in, answered through ProcessAuthentication.
  void signinuserwithgamesservice();
  /// Logs the SDK's sign-in status.
  void ProcessAuthentication(SignInStatus status);
  /// Reports `score` to the leaderboard `leaderBoard` while the player is signed in.
  void AddScoreToLeaderBoard(std::string leaderBoard, int score);
  /// Opens the leaderboard screen of the level leaderboard.
  void ShowLeaderBoard();
  /// The interactive sign-in, answered through ProcessAuthentication.
  void ManualGS_Login();

  /// The service as the log lines name it.
  static constexpr std::string_view kServiceName = "Google Play Oyun Servisi";

 private:
  // The SDK answers on the frame thread, possibly after this scene is gone.
  std::function<void(SignInStatus)> Answer();
};

}  // namespace tdk
