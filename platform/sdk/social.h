#pragma once
// The social network: login with read permissions, graph GET requests, link sharing and app
// events. The local provider serves one local profile; answers come back on the frame thread
// a set number of frames after the request (Pump), as the real network's come between frames.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json.h"

namespace tdk {

class Log;
template <class S>
class RecordBinder;

/// A picture the network sends (the profile picture), by texture id.
struct SocialTexture {
  std::string id;  ///< texture id the interface draws
  int width = 0;   ///< texels
  int height = 0;  ///< texels
  static void Bind(RecordBinder<SocialTexture>& b);
};

/// The answer to a login or a share.
struct SocialResult {
  std::optional<std::string> error;  ///< set when the request failed
  bool cancelled = false;            ///< the player closed the network's screen
  std::string rawResult;             ///< the answer as the network sent it
  static void Bind(RecordBinder<SocialResult>& b);
};

/// The answer to a graph request.
struct GraphResult {
  std::optional<std::string> error;                     ///< set when the request failed
  std::map<std::string, std::string> resultDictionary;  ///< top-level text entries
  std::optional<SocialTexture> texture;                 ///< set for picture paths
  std::string rawResult;                                ///< the answer as the network sent it
  static void Bind(RecordBinder<GraphResult>& b);
};

/// Name of the standard spent-credits app event.
inline constexpr std::string_view kSpentCreditsEvent = "spent_credits";
/// Name of the standard content-id parameter of app events.
inline constexpr std::string_view kContentIdParameter = "content_id";

/// What the game calls; one provider behind it.
class Social {
 public:
  using ResultCallback = std::function<void(const SocialResult&)>;
  using GraphCallback = std::function<void(const GraphResult&)>;

  virtual ~Social() = default;
  /// Starts the SDK; `onInit` runs once it is ready, `onGameShown` with false while the
  /// network's own screen covers the game and with true when it is gone.
  virtual void Init(std::function<void()> onInit, std::function<void(bool)> onGameShown) = 0;
  /// True while a player is logged in.
  virtual bool IsLoggedIn() const = 0;
  /// Asks the player to log in, granting `permissions`.
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                        ResultCallback answer) = 0;
  /// Starts logging out; IsLoggedIn turns false once the network has done so.
  virtual void LogOut() = 0;
  /// A GET of the graph at `path` ("/me?fields=first_name").
  virtual void GraphGet(std::string path, GraphCallback answer) = 0;
  /// Shares a link through the network's share screen; `photoUrl` may be empty.
  virtual void ShareLink(std::string contentUrl, std::string title, std::string description,
                         std::string photoUrl, ResultCallback answer) = 0;
  /// Reports an app event with a value to sum and text parameters.
  virtual void LogAppEvent(std::string name, float valueToSum,
                           std::map<std::string, std::string> parameters) = 0;
};

/// The local provider.
class LocalSocial : public Social {
 public:
  /// How the network's screen (login, share) answers.
  enum class Answer { Success, Cancel, Error };
  /// One app event as reported.
  struct AppEvent {
    std::string name;                               ///< event name
    float valueToSum = 0.f;                         ///< value to sum
    std::map<std::string, std::string> parameters;  ///< text parameters
  };
  /// One shared link as passed.
  struct Share {
    std::string contentUrl, title, description, photoUrl;  ///< as given
  };
  /// The frame count, read to time the log-out.
  using FrameClock = std::function<std::int64_t()>;

  LocalSocial(FrameClock frames, Log& log) : frames_(std::move(frames)), log_(log) {}

  void Init(std::function<void()> onInit, std::function<void(bool)> onGameShown) override;
  bool IsLoggedIn() const override;
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                ResultCallback answer) override;
  void LogOut() override;
  void GraphGet(std::string path, GraphCallback answer) override;
  void ShareLink(std::string contentUrl, std::string title, std::string description,
                 std::string photoUrl, ResultCallback answer) override;
  void LogAppEvent(std::string name, float valueToSum,
                   std::map<std::string, std::string> parameters) override;
  /// Hands the answers due to the frame thread; call once a frame.
  void Pump();

  /// Whether a player is logged in now (as from an earlier session).
  void SetLoggedIn(bool loggedIn);
  /// How later logins answer.
  void SetLoginAnswer(Answer answer) { loginAnswer_ = answer; }
  /// How later shares answer (an error as well as a cancel still reaches the callback).
  void SetShareAnswer(Answer answer) { shareAnswer_ = answer; }
  /// Frames from a request to its answer (at least 1).
  void SetAnswerFrames(int frames) { answerFrames_ = frames < 1 ? 1 : frames; }
  /// Frames a log-out takes before IsLoggedIn turns false.
  void SetLogoutFrames(int frames) { logoutFrames_ = frames; }
  /// The profile's first name; nullopt leaves the entry out of the answer.
  void SetFirstName(std::optional<std::string> name) { firstName_ = std::move(name); }
  /// The profile picture's texture id.
  void SetPicture(std::string textureId) { picture_ = std::move(textureId); }
  /// Makes later graph requests fail (true) or succeed (false).
  void SetFailGraph(bool fail) { failGraph_ = fail; }

  /// Permissions of each login request, in order.
  const std::vector<std::vector<std::string>>& Logins() const { return logins_; }
  /// Graph paths requested, in order.
  const std::vector<std::string>& GraphRequests() const { return graphRequests_; }
  /// Links shared, in order.
  const std::vector<Share>& Shares() const { return shares_; }
  /// App events reported, in order.
  const std::vector<AppEvent>& AppEvents() const { return appEvents_; }
  /// Log-outs requested.
  int Logouts() const { return logouts_; }
  /// The access token of the logged-in player (empty when logged out); never logged.
  std::string AccessToken() const { return IsLoggedIn() ? accessToken_ : std::string(); }

 private:
  struct Due {
    std::int64_t frame;
    std::function<void()> answer;
  };
  void Later(std::function<void()> answer) {
    due_.push_back({frames_() + answerFrames_, std::move(answer)});
  }
  void ShowOwnScreen();
  void HideOwnScreen();
  // Closes the login or share screen and answers as `kind` says; `success` makes the raw
  // answer of a success (and does what a success does).
  void AnswerOwnScreen(Answer kind, std::string_view failure, const ResultCallback& answer,
                       const std::function<Json()>& success);
  GraphResult Graph(const std::string& path) const;

  FrameClock frames_;
  Log& log_;
  std::function<void()> onInit_;
  std::function<void(bool)> onGameShown_;
  std::vector<Due> due_;
  int answerFrames_ = 1;
  bool initialized_ = false;
  bool loggedIn_ = false;
  std::optional<std::int64_t> loggedOutAt_;  // frame at which a pending log-out is over
  int logoutFrames_ = 3;
  Answer loginAnswer_ = Answer::Success;
  Answer shareAnswer_ = Answer::Success;
  std::optional<std::string> firstName_ = "Duke";
  std::string picture_ = "social-profile";
  bool failGraph_ = false;
  std::string accessToken_;
  int shareIds_ = 0;
  std::vector<std::vector<std::string>> logins_;
  std::vector<std::string> graphRequests_;
  std::vector<Share> shares_;
  std::vector<AppEvent> appEvents_;
  int logouts_ = 0;
};

}  // namespace tdk
