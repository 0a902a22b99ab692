#pragma once
// The games service: sign-in and leaderboards. Two faces, as on the phone: the service's own
// SDK (automatic and interactive sign-in with a status, the leaderboard screen of one id) and
// the engine's social interface that the SDK serves once activated (the local user, score
// reports, the leaderboard screen). The local provider signs in or not by setting, keeps
// the best score of each leaderboard in leaderboard.json in the data folder and records the
// leaderboard screens it was asked for.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdk {

class DataFolder;
class Log;

/// The answer to a sign-in request of the SDK.
enum class SignInStatus { Success, InternalError, Canceled };
/// Name of a status as logged and as the driver takes it ("Success", "Canceled", ...).
std::string_view SignInStatusName(SignInStatus status);
/// The status of a name, nullopt for an unknown one.
std::optional<SignInStatus> SignInStatusFromName(std::string_view name);

/// The games service's own SDK.
class GamesService {
 public:
  virtual ~GamesService() = default;
  /// Switches the SDK's own debug logging on or off.
  virtual void SetDebugLogEnabled(bool enabled) = 0;
  /// Makes this service the platform behind the engine's social interface.
  virtual void Activate() = 0;
  /// Signs in without asking the player; `done` receives the status on the frame thread.
  virtual void Authenticate(std::function<void(SignInStatus)> done) = 0;
  /// Signs in interactively; `done` receives the status on the frame thread.
  virtual void ManuallyAuthenticate(std::function<void(SignInStatus)> done) = 0;
  /// Opens the leaderboard screen of one leaderboard.
  virtual void ShowLeaderboardUI(std::string_view leaderboardId) = 0;
};

/// The engine's social interface, served by the activated platform.
class SocialPlatform {
 public:
  virtual ~SocialPlatform() = default;
  /// Signs the local user in; `done` receives whether it worked, on the frame thread.
  virtual void AuthenticateLocalUser(std::function<void(bool)> done) = 0;
  /// True while the local user is signed in.
  virtual bool LocalUserAuthenticated() const = 0;
  /// Reports a score to a leaderboard; `done` receives whether it was taken.
  virtual void ReportScore(std::int64_t score, std::string_view leaderboardId,
                           std::function<void(bool)> done) = 0;
  /// Opens the platform's leaderboard screen.
  virtual void ShowLeaderboardUI() = 0;
};

/// The local provider of both faces.
class LocalGamesService : public GamesService, public SocialPlatform {
 public:
  /// Leaderboards go to `files` ("leaderboard.json"); `files` may be null (memory only).
  LocalGamesService(DataFolder* files, Log& log) : files_(files), log_(log) {}

  void SetDebugLogEnabled(bool enabled) override { debugLog_ = enabled; }
  void Activate() override;
  void Authenticate(std::function<void(SignInStatus)> done) override;
  void ManuallyAuthenticate(std::function<void(SignInStatus)> done) override;
  void ShowLeaderboardUI(std::string_view leaderboardId) override;

  void AuthenticateLocalUser(std::function<void(bool)> done) override;
  bool LocalUserAuthenticated() const override { return signedIn_; }
  void ReportScore(std::int64_t score, std::string_view leaderboardId,
                   std::function<void(bool)> done) override;
  void ShowLeaderboardUI() override;

  /// What later sign-in requests answer (Success signs the player in).
  void SetSignInResult(SignInStatus status) { signInResult_ = status; }
  /// Signs the player in or out at once, as a remembered account or a sign-out would.
  void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
  /// True once the engine's social interface is served by this provider.
  bool Active() const { return active_; }
  /// True while the SDK's debug logging is on.
  bool DebugLogEnabled() const { return debugLog_; }
  /// Sign-in requests so far, by kind ("automatic", "manual", "local user"), in order.
  const std::vector<std::string>& SignInRequests() const { return signIns_; }

  /// One score report that was taken.
  struct Report {
    std::string leaderboardId;  ///< the leaderboard
    std::int64_t score;         ///< the score reported
  };
  /// Reports taken so far, in order.
  const std::vector<Report>& Reports() const { return reports_; }
  /// Leaderboard screens shown, in order: the id asked for, "" for the platform's screen.
  const std::vector<std::string>& LeaderboardScreens() const { return screens_; }

  /// File name of the local leaderboards in the data folder.
  static constexpr std::string_view kFile = "leaderboard.json";

 private:
  SignInStatus SignIn(std::string_view kind);
  bool Store(std::string_view leaderboardId, std::int64_t score);
  void Debug(const std::string& text) const;

  DataFolder* files_;
  Log& log_;
  SignInStatus signInResult_ = SignInStatus::Success;
  bool signedIn_ = false;
  bool active_ = false;
  bool debugLog_ = false;
  std::vector<std::string> signIns_;
  std::vector<Report> reports_;
  std::vector<std::string> screens_;
};

}  // namespace tdk
