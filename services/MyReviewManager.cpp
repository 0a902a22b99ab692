#include "services/MyReviewManager.h"

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/career.h"
#include "state/keys.h"

namespace tdk {

namespace {
constexpr float kDelay = 2.f;
}

void MyReviewManager::Bind(Binder<MyReviewManager>& b) {
  b.Field("_reviewManager", &MyReviewManager::_reviewManager)
      .Field("firstrev", &MyReviewManager::firstrev)
      .Method("StartTheReview", &MyReviewManager::StartTheReview);
}

void MyReviewManager::Start() {
  const PlayerStore& store = engine().store();
  firstrev = store.Get(keys::firstrev);
  // A player who has not raced yet has nothing to rate.
  if (firstrev == 0 && HasRaced(store)) StartCoroutine(StartTheReview());
}

Routine MyReviewManager::StartTheReview() {
  co_await wait_seconds(kDelay);
  Review* review = engine().Service<Review>();
  if (review == nullptr) co_return;
  _reviewManager = review->CreateReviewManager();
  const auto request = _reviewManager->RequestReviewFlow();
  co_await request;
  // A failed request stores nothing: the next start of the component asks again.
  if (request->Error() != ReviewErrorCode::NoError || !request->Result()) co_return;
  const auto launch = _reviewManager->LaunchReviewFlow(*request->Result());
  co_await launch;
  if (launch->Error() != ReviewErrorCode::NoError) co_return;
  firstrev = 1;
  engine().store().Set(keys::firstrev, firstrev);
}

}  // namespace tdk
