#include "services/PushMessage.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace tdk {

void PushMessage::Bind(Binder<PushMessage>& b) {
  b.Method("OnTokenReceived", &PushMessage::OnTokenReceived)
      .Method("OnMessageReceived", &PushMessage::OnMessageReceived);
}

void PushMessage::Start() {
  Push* push = engine().Service<Push>();
  if (push == nullptr) return;
  // The answer may come after this scene has gone: it reaches only the SDK and the log.
  push->CheckAndFixDependenciesAsync([push, &log = engine().log()](DependencyStatus status) {
    if (status == DependencyStatus::Available) {
      push->DefaultInstance();
    } else {
      log.Error("Could not resolve all push messaging dependencies: " +
                std::string(NameOf(kDependencyStatusNames, status)));
    }
  });
  tokenSubscription_ =
      push->OnTokenReceived([this](const std::string& token) { OnTokenReceived(token); });
  messageSubscription_ = push->OnMessageReceived(
      [this](const PushMessageData& message) { OnMessageReceived(message); });
}

// The SDK outlives the scene; its events must not reach a component that has gone.
void PushMessage::OnDestroy() {
  Push* push = engine().Service<Push>();
  if (push == nullptr) return;
  if (tokenSubscription_ != 0) push->Unsubscribe(tokenSubscription_);
  if (messageSubscription_ != 0) push->Unsubscribe(messageSubscription_);
  tokenSubscription_ = messageSubscription_ = 0;
}

void PushMessage::OnTokenReceived(std::string token) {
  (void)token;
  engine().log().Info("Received a registration token");
}

void PushMessage::OnMessageReceived(PushMessageData message) {
  engine().log().Info("Received a new message from: " + message.from);
}

}  // namespace tdk
