#pragma once
// Push messages: a dependency check that runs on a worker thread, the SDK's default app
// instance, and the registration-token and message events. The local provider hands the
// check's result and every event to the frame thread in Pump, as the web service does, so
// no game code runs on the worker.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdk/named_values.h"

namespace tdk {

class Log;
template <class S>
class RecordBinder;

/// The answer of the dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
/// Each status under its name ("UnavailableMissing"), for NameOf and ValueNamed.
inline constexpr NamedValue<DependencyStatus> kDependencyStatusNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};

/// A received push message.
struct PushMessageData {
  std::string from;                         ///< the sender
  std::map<std::string, std::string> data;  ///< its data entries
  static void Bind(RecordBinder<PushMessageData>& b);
};

/// What the game calls; one provider behind it.
class Push {
 public:
  using Subscription = std::uint64_t;
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessageData& message)>;

  virtual ~Push() = default;
  /// Checks (and repairs) the SDK's dependencies off the frame thread; `continuation` gets
  /// the status on the frame thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
  /// Obtains the SDK's default app instance, which initialises the SDK. Any thread.
  virtual void DefaultInstance() = 0;
  /// Calls `handler` with each registration token received.
  virtual Subscription OnTokenReceived(TokenHandler handler) = 0;
  /// Calls `handler` with each message received.
  virtual Subscription OnMessageReceived(MessageHandler handler) = 0;
  /// Ends a subscription; its handler is never called again.
  virtual void Unsubscribe(Subscription subscription) = 0;
};

/// The local provider.
class LocalPush : public Push {
 public:
  explicit LocalPush(Log& log) : log_(log) {}
  ~LocalPush() override;
  LocalPush(const LocalPush&) = delete;
  LocalPush& operator=(const LocalPush&) = delete;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
  void DefaultInstance() override;
  Subscription OnTokenReceived(TokenHandler handler) override;
  Subscription OnMessageReceived(MessageHandler handler) override;
  void Unsubscribe(Subscription subscription) override;
  /// Hands finished checks and raised events to the frame thread; call once a frame.
  void Pump();

  /// The status later checks answer.
  void SetDependencyStatus(DependencyStatus status);
  /// Milliseconds a check takes on the worker.
  void SetCheckDelayMs(int ms);
  /// Raises a registration-token event (delivered in the next Pump); false, and nothing is
  /// raised, before the SDK is initialised.
  bool RaiseToken(std::string token);
  /// Raises a message event (delivered in the next Pump); false before the SDK is initialised.
  bool RaiseMessage(PushMessageData message);

  /// True once the default app instance was obtained.
  bool Initialized() const { return initialized_.load(); }
  /// The registration token issued when the SDK initialised (empty before); never logged.
  std::string Token() const;
  /// Dependency checks started.
  int Checks() const;
  /// Live subscriptions.
  std::size_t Subscriptions() const { return tokenHandlers_.size() + messageHandlers_.size(); }

 private:
  struct Check {
    std::function<void(DependencyStatus)> continuation;  // carried back, never run here
    DependencyStatus status;
    int delayMs;
  };
  struct Answer {
    std::function<void(DependencyStatus)> continuation;
    DependencyStatus status;
  };
  void Work();

  Log& log_;
  std::atomic<bool> initialized_{false};

  // Shared with the worker.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Check> incoming_;
  std::vector<Answer> answered_;
  std::vector<std::string> tokens_;  // raised, not yet delivered
  std::string token_;
  DependencyStatus status_ = DependencyStatus::Available;
  int delayMs_ = 20;
  int checks_ = 0;
  bool stop_ = false;
  std::thread worker_;

  // Frame thread only.
  std::vector<PushMessageData> messages_;
  Subscription next_ = 1;
  std::map<Subscription, TokenHandler> tokenHandlers_;
  std::map<Subscription, MessageHandler> messageHandlers_;
};

}  // namespace tdk
