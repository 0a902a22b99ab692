/*
 * Plays the social network for one local profile. Logins, shares, graph requests and Init's
 * callback are queued through Later with the frame they fall due, and Pump runs them, so no answer
 * arrives inside the call that asked for it. Login and share also report onGameShown_(false) when
 * asked and onGameShown_(true) when answered. The session is shared state: a login sets it, LogOut
 * gives it an end frame, and graph requests check it when they are answered.
 */
#include "platform/sdk/social.h"

#include <random>

#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace tdk {

namespace {

constexpr std::string_view kNameFields = "/me?fields=first_name";
constexpr std::string_view kPicture = "/me/picture?type=square&height=128&width=128";
constexpr std::string_view kFriends = "/me/friends";
constexpr int kPictureSize = 128;

std::string NewToken() {
  std::random_device device;
  std::uniform_int_distribution<std::uint64_t> draw;
  return "local-" + std::to_string(draw(device));
}

}  // namespace

void SocialTexture::Bind(RecordBinder<SocialTexture>& b) {
  b.Field("id", &SocialTexture::id)
      .Field("width", &SocialTexture::width)
      .Field("height", &SocialTexture::height);
}

void SocialResult::Bind(RecordBinder<SocialResult>& b) {
  b.Field("error", &SocialResult::error)
      .Field("cancelled", &SocialResult::cancelled)
      .Field("rawResult", &SocialResult::rawResult);
}

void GraphResult::Bind(RecordBinder<GraphResult>& b) {
  b.Field("error", &GraphResult::error)
      .Field("resultDictionary", &GraphResult::resultDictionary)
      .Field("texture", &GraphResult::texture)
      .Field("rawResult", &GraphResult::rawResult);
}

void LocalSocial::Init(std::function<void()> onInit, std::function<void(bool)> onGameShown) {
  if (!initialized_) log_.Info("Social network initialised (local provider)");
  initialized_ = true;
  onInit_ = std::move(onInit);
  onGameShown_ = std::move(onGameShown);
  // The entry reads onInit_ when it runs, so a second Init before it is due makes both entries
  // call the newer callback.
  Later([this] {
    if (onInit_) onInit_();
  });
}

bool LocalSocial::IsLoggedIn() const {
  // Nothing clears loggedIn_ when a log-out completes; the clock decides. A LogOut on frame 100
  // with logoutFrames_ at 3 stores 103, so frames 100 to 102 still count as logged in and 103 does
  // not.
  return loggedIn_ && !(loggedOutAt_ && frames_() >= *loggedOutAt_);
}

void LocalSocial::SetLoggedIn(bool loggedIn) {
  loggedIn_ = loggedIn;
  // Drops a pending log-out; left in place, its end frame would cut off the new session.
  loggedOutAt_.reset();
  accessToken_ = loggedIn ? NewToken() : std::string();
}

void LocalSocial::LogInWithReadPermissions(std::vector<std::string> permissions,
                                           ResultCallback answer) {
  logins_.push_back(permissions);
  ShowOwnScreen();
  // loginAnswer_ is read when the answer falls due, so a SetLoginAnswer made while the login waits
  // still decides it.
  Later([this, permissions = std::move(permissions), answer = std::move(answer)] {
    AnswerOwnScreen(loginAnswer_, "login failed", answer, [&] {
      // Must come before the answer is built: this call makes the token that goes into it.
      SetLoggedIn(true);
      return Json{{"access_token", accessToken_},
                  {"granted_permissions", permissions},
                  {"user_id", "10001"}};
    });
  });
}

void LocalSocial::LogOut() {
  ++logouts_;
  if (!IsLoggedIn()) return;
  // A repeated LogOut while one is pending counts in logouts_ but does not push the end frame
  // back.
  if (!loggedOutAt_) loggedOutAt_ = frames_() + logoutFrames_;
}

GraphResult LocalSocial::Graph(const std::string& path) const {
  GraphResult result;
  if (failGraph_ || !IsLoggedIn()) {
    result.error = failGraph_ ? "graph request failed" : "not logged in";
    result.rawResult = CompactJson(Json{{"error", *result.error}});
    return result;
  }
  if (path == kNameFields) {
    Json body = {{"id", "10001"}};
    if (firstName_) {
      body["first_name"] = *firstName_;
      result.resultDictionary["first_name"] = *firstName_;
    }
    result.resultDictionary["id"] = "10001";
    result.rawResult = CompactJson(body);
  } else if (path == kPicture) {
    result.texture = SocialTexture{picture_, kPictureSize, kPictureSize};
  } else if (path == kFriends) {
    // The paging address carries the token, as the real graph's does.
    result.rawResult = CompactJson(Json{
        {"data", Json::array({{{"name", "Ayla"}, {"id", "10002"}}})},
        {"paging",
         {{"next", "https://graph.local/v1/me/friends?access_token=" + accessToken_ + "&after=1"}}},
        {"summary", {{"total_count", 1}}}});
  } else {
    result.error = "unknown graph path " + path;
    result.rawResult = CompactJson(Json{{"error", *result.error}});
  }
  return result;
}

void LocalSocial::GraphGet(std::string path, GraphCallback answer) {
  graphRequests_.push_back(path);
  // The graph is evaluated when the answer is due, not when asked: a log-out that completes in
  // between turns the request into a "not logged in" error.
  Later([this, path = std::move(path), answer = std::move(answer)] {
    if (answer) answer(Graph(path));
  });
}

void LocalSocial::ShareLink(std::string contentUrl, std::string title, std::string description,
                            std::string photoUrl, ResultCallback answer) {
  shares_.push_back(
      {std::move(contentUrl), std::move(title), std::move(description), std::move(photoUrl)});
  ShowOwnScreen();
  Later([this, answer = std::move(answer)] {
    AnswerOwnScreen(shareAnswer_, "share failed", answer, [&] {
      return Json{{"postId", "10001_" + std::to_string(++shareIds_)}};
    });
  });
}

void LocalSocial::LogAppEvent(std::string name, float valueToSum,
                              std::map<std::string, std::string> parameters) {
  appEvents_.push_back({std::move(name), valueToSum, std::move(parameters)});
}

void LocalSocial::Pump() {
  // Answers may ask for more; those wait for their own frame.
  const std::int64_t now = frames_();
  // Due entries leave due_ before any of them runs, because an answer may call Later, and a
  // push_back during the walk could invalidate the iterator. The batch keeps the order of the
  // requests.
  std::vector<Due> batch;
  for (auto it = due_.begin(); it != due_.end();) {
    if (it->frame <= now) {
      batch.push_back(std::move(*it));
      it = due_.erase(it);
    } else {
      ++it;
    }
  }
  for (Due& due : batch) due.answer();
}

void LocalSocial::AnswerOwnScreen(Answer kind, std::string_view failure,
                                  const ResultCallback& answer,
                                  const std::function<Json()>& success) {
  HideOwnScreen();
  SocialResult result;
  if (kind == Answer::Error) {
    result.error = std::string(failure);
    result.rawResult = CompactJson(Json{{"error", *result.error}});
  } else if (kind == Answer::Cancel) {
    result.cancelled = true;
    result.rawResult = CompactJson(Json{{"cancelled", true}});
  } else {
    // The one place success() runs, so a cancelled or failed login leaves the session alone and a
    // failed share uses up no post id.
    result.rawResult = CompactJson(success());
  }
  if (answer) answer(result);
}

void LocalSocial::ShowOwnScreen() {
  if (onGameShown_) onGameShown_(false);
}

void LocalSocial::HideOwnScreen() {
  if (onGameShown_) onGameShown_(true);
}

}  // namespace tdk
