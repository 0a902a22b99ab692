#pragma once
// The engine's web GET service. Transfers run on one worker thread; their
// results are handed to the frame thread in Pump, so game code that waits on a
// request never sees another thread.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tdk {

class Log;

/// Outcome of a GET: either the server was reached (any status) or it was not.
struct WebResponse {
  bool networkError = true;  ///< true when no HTTP answer was obtained
  long status = 0;           ///< HTTP status when reached, else 0
  std::string body;          ///< response body when reached
  std::string error;         ///< short reason when networkError, else empty
};

/// How the service answers requests.
enum class WebMode {
  Live,      ///< real transfers through libcurl
  Scripted,  ///< canned answers set with Script / ScriptError
};

/// Limits applied to every live transfer.
struct WebOptions {
  std::chrono::milliseconds connectTimeout{5000};  ///< time allowed to connect
  std::chrono::milliseconds totalTimeout{10000};   ///< time allowed for the whole transfer
  std::size_t maxBodyBytes = 1024 * 1024;          ///< larger bodies abort as a network error
};

/// One GET, shared by the caller and the service. Frame thread only.
class WebRequest {
 public:
  /// Made by Web::Get; public only so it can live in a shared_ptr.
  explicit WebRequest(std::string url) : url_(std::move(url)) {}

  /// The address that was requested.
  const std::string& Url() const { return url_; }
  /// True once the answer has been handed over in Web::Pump.
  bool IsDone() const { return done_; }
  /// The answer; meaningful only once IsDone().
  const WebResponse& Response() const { return response_; }

 private:
  friend class Web;
  void Complete(WebResponse response);

  std::string url_;
  WebResponse response_;
  bool done_ = false;
};

/// Issues GETs and delivers their answers on the frame thread.
class Web {
 public:
  /// `log` must outlive the service; failures are reported there.
  explicit Web(Log& log, WebOptions options = {});
  /// Stops the worker at once; answers already in are delivered, the rest fail as network errors.
  ~Web();
  Web(const Web&) = delete;
  Web& operator=(const Web&) = delete;

  /// Starts a GET; its answer arrives in a later Pump, never during this call.
  std::shared_ptr<WebRequest> Get(std::string url);
  /// Hands finished answers to their requests; call once per frame on the frame thread.
  void Pump();

  /// Chooses live transfers or scripted answers for later Gets.
  void SetMode(WebMode mode);
  /// The mode later Gets use.
  WebMode Mode() const { return mode_; }
  /// In scripted mode, `url` answers with this status and body.
  void Script(const std::string& url, long status, std::string body);
  /// In scripted mode, `url` fails as a network error.
  void ScriptError(const std::string& url);
  /// Every address passed to Get, in order.
  const std::vector<std::string>& Requested() const { return requested_; }

 private:
  struct Finished {
    std::shared_ptr<WebRequest> request;
    WebResponse response;
  };
  struct Worker;

  bool StartWorker();
  void Deliver(Finished finished);

  Log& log_;
  WebOptions options_;
  WebMode mode_ = WebMode::Live;
  std::map<std::string, WebResponse> scripts_;
  std::vector<std::string> requested_;
  // Answers known when Get was called (scripted, refused scheme), held for the next Pump.
  std::vector<Finished> ready_;
  // Started on the first live Get, so scripted-only services cost no thread.
  std::unique_ptr<Worker> worker_;
};

}  // namespace tdk
