#pragma once
// Readies the push-messaging SDK when its scene starts and logs the token and message events
// for as long as its object lives.

#include <string>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/sdk/push.h"

namespace tdk {

class PushMessage : public Behaviour<PushMessage> {
 public:
  static constexpr std::string_view kTypeName = "PushMessage";
  static void Bind(Binder<PushMessage>& b);

  PushMessage() = default;
  /// A copy holds no subscriptions until it starts.
  PushMessage(const PushMessage& other) : Behaviour<PushMessage>(other) {}

  void Start() override;
  void OnDestroy() override;
  /// A registration token arrived; the token itself stays out of the log.
  void OnTokenReceived(std::string token);
  /// A message arrived.
  void OnMessageReceived(PushMessageData message);

 private:
  Push::Subscription tokenSubscription_ = 0;
  Push::Subscription messageSubscription_ = 0;
};

}  // namespace tdk
