/*
 * Connects a scene to the games service and to the engine's social platform. Start runs
 * Initialize, which activates the service and asks for the automatic sign-in, and then
 * authenticates the local user on the social platform as a separate step. The automatic and the
 * manual sign-in both end in ProcessAuthentication, which only logs. Services are looked up at
 * each use, and an absent one is skipped.
 */
#include "services/GamesServiceController.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "state/leaderboard.h"

namespace tdk {

void GamesServiceController::Bind(Binder<GamesServiceController>& b) {
  b.Method("Initialize", &GamesServiceController::Initialize)
      .Method("signinuserwithgamesservice", &GamesServiceController::signinuserwithgamesservice)
      .Method("ProcessAuthentication", &GamesServiceController::ProcessAuthentication)
      .Method("AddScoreToLeaderBoard", &GamesServiceController::AddScoreToLeaderBoard)
      .Method("ShowLeaderBoard", &GamesServiceController::ShowLeaderBoard)
      .Method("ManualGS_Login", &GamesServiceController::ManualGS_Login);
}

void GamesServiceController::Start() {
  // Must come before the authentication below: activation is what makes the games service the
  // social platform that is asked to authenticate.
  Initialize();
  SocialPlatform* social = engine().Service<SocialPlatform>();
  if (social == nullptr) return;
  Log& log = engine().log();
  // The log outlives every scene, so the answer may come whenever it likes.
  social->AuthenticateLocalUser([&log](bool ok) {
    log.Info(ok ? std::string(kServiceName) + " girş yapıldı" : std::string("Giriş HATALI"));
  });
}

void GamesServiceController::Initialize() {
  GamesService* service = engine().Service<GamesService>();
  if (service == nullptr) return;
  service->SetDebugLogEnabled(true);
  service->Activate();
  engine().log().Info(std::string(kServiceName) + " Yüklendi!");
  signinuserwithgamesservice();
}

void GamesServiceController::signinuserwithgamesservice() {
  if (GamesService* service = engine().Service<GamesService>()) service->Authenticate(Answer());
}

void GamesServiceController::ProcessAuthentication(SignInStatus status) {
  if (status == SignInStatus::Success) {
    engine().log().Info(std::string(kServiceName) + " Kayıt Oldu!");
  } else {
    engine().log().Info(std::string(kServiceName) + " [" + std::string(SignInStatusName(status)) +
                        "] Kayıt Başarısız!");
  }
}

void GamesServiceController::AddScoreToLeaderBoard(std::string leaderBoard, int score) {
  SocialPlatform* social = engine().Service<SocialPlatform>();
  // Signed out, the score is dropped, not kept for later; the report's outcome is not ours.
  if (social == nullptr || !social->LocalUserAuthenticated()) return;
  social->ReportScore(static_cast<std::int64_t>(score), leaderBoard, [](bool) {});
}

// Makes two independent requests: the service's screen for the configured leaderboard id, then the
// social platform's own screen, which takes no id. Either one is still made when the other's
// service is absent.
void GamesServiceController::ShowLeaderBoard() {
  const Settings* settings = engine().services().settings;
  const std::string id =
      settings != nullptr ? settings->GetOr(kLevelLeaderboardSetting, "") : std::string();
  if (GamesService* service = engine().Service<GamesService>()) service->ShowLeaderboardUI(id);
  if (SocialPlatform* social = engine().Service<SocialPlatform>()) social->ShowLeaderboardUI();
}

void GamesServiceController::ManualGS_Login() {
  if (GamesService* service = engine().Service<GamesService>())
    service->ManuallyAuthenticate(Answer());
}

// The callback holds a Ref instead of a raw `this`, so a status that arrives after the component
// is gone finds null and is dropped. Both sign-in routes share it.
std::function<void(SignInStatus)> GamesServiceController::Answer() {
  return [self = Ref<GamesServiceController>(this)](SignInStatus status) {
    if (GamesServiceController* controller = self.get()) controller->ProcessAuthentication(status);
  };
}

}  // namespace tdk
