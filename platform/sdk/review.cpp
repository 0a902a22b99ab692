/*
 * Answers review requests and launches locally. Each manager forwards to the provider that created
 * it, which picks the answer when the call is made but parks it in pending_; Pump then writes it
 * into the operation the caller already holds. A launch must pass an id that an earlier request
 * put in unused_.
 */
#include "platform/sdk/review.h"

#include <algorithm>
#include <utility>

namespace tdk {

class LocalReview::Manager : public ReviewManager {
 public:
  explicit Manager(LocalReview& review) : review_(review) {}
  std::shared_ptr<ReviewOperation> RequestReviewFlow() override { return review_.Request(); }
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
    return review_.Launch(info);
  }

 private:
  LocalReview& review_;
};

std::shared_ptr<ReviewManager> LocalReview::CreateReviewManager() {
  ++managers_;
  return std::make_shared<Manager>(*this);
}

std::shared_ptr<ReviewOperation> LocalReview::Request() {
  ++requests_;
  auto operation = std::make_shared<ReviewOperation>();
  std::optional<ReviewInfo> info;
  if (requestAnswer_ == ReviewErrorCode::NoError) {
    info = ReviewInfo{nextInfo_++};
    unused_.push_back(info->id);
  }
  pending_.push_back({operation, requestAnswer_, info});
  return operation;
}

std::shared_ptr<ReviewOperation> LocalReview::Launch(const ReviewInfo& info) {
  ++launches_;
  auto operation = std::make_shared<ReviewOperation>();
  const auto it = std::find(unused_.begin(), unused_.end(), info.id);
  const bool known = it != unused_.end();
  // The id is spent whatever launchAnswer_ says, so a second launch with it gets InvalidRequest
  // even after a failed first one.
  if (known) unused_.erase(it);
  pending_.push_back({operation, known ? launchAnswer_ : ReviewErrorCode::InvalidRequest, {}});
  return operation;
}

void LocalReview::Pump() {
  std::vector<Pending> batch;
  batch.swap(pending_);
  for (Pending& p : batch) {
    p.operation->error_ = p.error;
    p.operation->result_ = std::move(p.result);
    p.operation->done_ = true;
  }
}

}  // namespace tdk
