/*
 * Answers sign-in and score requests on the spot from a few flags, calling each callback before
 * the request returns. Sign-in calls go through SignIn, which records the request and gives the
 * configured result; success sets the one signed-in flag that score reports and both leaderboard
 * screens check. Score reports, the local user's sign-in and the general leaderboard screen also
 * need Activate first. Scores pass from ReportScore to Store, which merges them into a JSON file.
 */
#include "platform/sdk/games_service.h"

#include "platform/engine/data_folder.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace tdk {

namespace {

// Lists what SignInStatusFromName can find: a status added to the enum but not here would have a
// name that cannot be read back.
constexpr SignInStatus kStatuses[] = {SignInStatus::Success, SignInStatus::InternalError,
                                      SignInStatus::Canceled};

}  // namespace

std::string_view SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::InternalError: return "InternalError";
    case SignInStatus::Canceled: return "Canceled";
  }
  return "Unknown";
}

std::optional<SignInStatus> SignInStatusFromName(std::string_view name) {
  for (SignInStatus status : kStatuses) {
    if (SignInStatusName(status) == name) return status;
  }
  return std::nullopt;
}

void LocalGamesService::Activate() {
  active_ = true;
  Debug("activated as the social platform");
}

SignInStatus LocalGamesService::SignIn(std::string_view kind) {
  signIns_.emplace_back(kind);
  // Any other result leaves the flag alone, so a failed request does not sign out a player who is
  // already in.
  if (signInResult_ == SignInStatus::Success) signedIn_ = true;
  Debug(std::string(kind) + " sign-in: " + std::string(SignInStatusName(signInResult_)));
  return signInResult_;
}

// Nothing to wait for locally: the answers come at once, on the caller's (frame) thread.
void LocalGamesService::Authenticate(std::function<void(SignInStatus)> done) {
  const SignInStatus status = SignIn("automatic");
  if (done) done(status);
}

void LocalGamesService::ManuallyAuthenticate(std::function<void(SignInStatus)> done) {
  const SignInStatus status = SignIn("manual");
  if (done) done(status);
}

// Before Activate the request is refused without reaching SignIn, so it does not appear among the
// recorded sign-ins.
void LocalGamesService::AuthenticateLocalUser(std::function<void(bool)> done) {
  // Before activation the engine has no platform behind its social interface.
  const bool ok = active_ && SignIn("local user") == SignInStatus::Success;
  if (!active_) Debug("local user sign-in refused: no social platform is active");
  if (done) done(ok);
}

void LocalGamesService::ReportScore(std::int64_t score, std::string_view leaderboardId,
                                    std::function<void(bool)> done) {
  bool taken = false;
  if (!active_ || !signedIn_) {
    Debug("score report refused: not signed in");
  } else if (leaderboardId.empty()) {
    Debug("score report refused: no leaderboard id");
  } else {
    // Recorded before the file is written, so a report whose Store fails is still listed although
    // the callback receives false.
    reports_.push_back({std::string(leaderboardId), score});
    taken = Store(leaderboardId, score);
    Debug("score " + std::to_string(score) + " reported to " + std::string(leaderboardId));
  }
  if (done) done(taken);
}

bool LocalGamesService::Store(std::string_view leaderboardId, std::int64_t score) {
  if (files_ == nullptr) return true;
  Json boards = Json::object();
  if (auto text = files_->Read(kFile)) {
    auto parsed = ParseJson(*text);
    if (parsed && parsed->is_object()) {
      boards = std::move(*parsed);
    } else {
      log_.Warning(std::string(kFile) + " does not parse; its leaderboards start afresh");
    }
  }
  // A leaderboard keeps the best score reported to it.
  const std::string id(leaderboardId);
  const auto kept = boards.find(id);
  // With 1200 kept, a report of 900 changes nothing and 1500 replaces it; a missing or non-integer
  // entry gives way to whatever is reported.
  if (kept == boards.end() || !kept->is_number_integer() || kept->get<std::int64_t>() < score) {
    boards[id] = score;
  }
  // Written back whole even when no score changed, so the result tells whether the file could be
  // written, not whether the score was a new best.
  if (files_->Write(kFile, PrettyJson(boards))) return true;
  log_.Warning("Could not write " + std::string(kFile));
  return false;
}

void LocalGamesService::ShowLeaderboardUI(std::string_view leaderboardId) {
  if (!signedIn_) {
    log_.Info("Leaderboard screen not shown: not signed in");
    return;
  }
  screens_.emplace_back(leaderboardId);
  log_.Info("Leaderboard screen shown: " + std::string(leaderboardId));
}

void LocalGamesService::ShowLeaderboardUI() {
  if (!active_ || !signedIn_) {
    log_.Info("Leaderboard screen not shown: not signed in");
    return;
  }
  screens_.emplace_back();
  log_.Info("Leaderboard screen shown: all leaderboards");
}

void LocalGamesService::Debug(const std::string& text) const {
  if (debugLog_) log_.Info("Games service: " + text);
}

}  // namespace tdk
