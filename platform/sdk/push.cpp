/*
 * Answers dependency checks on a worker thread and delivers the answers, tokens and messages to
 * callbacks from Pump, on the thread that calls it. Checks pass from one queue through the worker
 * to another, both guarded by mutex_. The handler maps and the message queue are used without that
 * lock, so subscribing, raising messages and pumping belong on one thread.
 */
#include "platform/sdk/push.h"

#include <chrono>
#include <random>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace tdk {

void PushMessageData::Bind(RecordBinder<PushMessageData>& b) {
  b.Field("from", &PushMessageData::from).Field("data", &PushMessageData::data);
}

// The flag is set under the mutex so that the worker can't miss it between testing its condition
// and going to sleep. The join is needed because destroying a running std::thread ends the
// program.
LocalPush::~LocalPush() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void LocalPush::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  {
    std::lock_guard lock(mutex_);
    ++checks_;
    // Status and delay are copied now, so later setter calls affect only later checks.
    incoming_.push_back({std::move(continuation), status_, delayMs_});
    // Started on the first check, so a run that never asks costs no thread.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_all();
}

void LocalPush::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !incoming_.empty(); });
    if (stop_) return;
    Check check = std::move(incoming_.front());
    // Checks run one after another: two queued together at 100 ms each are answered after about
    // 100 and 200 ms.
    incoming_.erase(incoming_.begin());
    // The check's own time; a stop cuts it short and drops the answer.
    if (wake_.wait_for(lock, std::chrono::milliseconds(check.delayMs), [this] { return stop_; }))
      return;
    answered_.push_back({std::move(check.continuation), check.status});
  }
}

void LocalPush::DefaultInstance() {
  if (initialized_.exchange(true)) return;
  std::string token;
  {
    std::random_device device;
    token = "push-" + std::to_string(device()) + std::to_string(device());
  }
  {
    std::lock_guard lock(mutex_);
    token_ = token;
    tokens_.push_back(std::move(token));
  }
  log_.Info("Push messaging initialised (local provider)");
}

Push::Subscription LocalPush::OnTokenReceived(TokenHandler handler) {
  // Both maps draw on one counter, so an id belongs to a single handler and Unsubscribe can try
  // both.
  tokenHandlers_[next_] = std::move(handler);
  return next_++;
}

Push::Subscription LocalPush::OnMessageReceived(MessageHandler handler) {
  messageHandlers_[next_] = std::move(handler);
  return next_++;
}

void LocalPush::Unsubscribe(Subscription subscription) {
  tokenHandlers_.erase(subscription);
  messageHandlers_.erase(subscription);
}

void LocalPush::Pump() {
  std::vector<Answer> answers;
  std::vector<std::string> tokens;
  {
    // Swapping the queues out lets callbacks run unlocked, so they may ask for another check or
    // raise a token; what they add waits for the next Pump.
    std::lock_guard lock(mutex_);
    answers.swap(answered_);
    tokens.swap(tokens_);
  }
  std::vector<PushMessageData> messages;
  messages.swap(messages_);
  for (Answer& answer : answers)
    if (answer.continuation) answer.continuation(answer.status);
  // A handler may unsubscribe itself or another one: look each up afresh.
  const auto deliver = [](auto& handlers, const auto& event) {
    std::vector<Subscription> ids;
    for (const auto& entry : handlers) ids.push_back(entry.first);
    for (Subscription id : ids) {
      auto it = handlers.find(id);
      if (it != handlers.end() && it->second) it->second(event);
    }
  };
  for (const std::string& token : tokens) deliver(tokenHandlers_, token);
  for (const PushMessageData& message : messages) deliver(messageHandlers_, message);
}

void LocalPush::SetDependencyStatus(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void LocalPush::SetCheckDelayMs(int ms) {
  std::lock_guard lock(mutex_);
  delayMs_ = ms;
}

bool LocalPush::RaiseToken(std::string token) {
  if (!Initialized()) return false;
  std::lock_guard lock(mutex_);
  token_ = token;
  tokens_.push_back(std::move(token));
  return true;
}

bool LocalPush::RaiseMessage(PushMessageData message) {
  if (!Initialized()) return false;
  messages_.push_back(std::move(message));
  return true;
}

std::string LocalPush::Token() const {
  std::lock_guard lock(mutex_);
  return token_;
}

int LocalPush::Checks() const {
  std::lock_guard lock(mutex_);
  return checks_;
}

}  // namespace tdk
