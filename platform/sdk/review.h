#pragma once
// The in-app review flow: a review manager requests the flow (answering review information
// or an error code), then launches it with that information (answering success or an error
// code). Both are operations that finish later; the local provider finishes them in the next
// Pump, with the answers set for it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/sdk/named_values.h"

namespace tdk {

/// Why a review operation failed.
enum class ReviewErrorCode {
  NoError,
  PlayStoreNotFound,
  ErrorRequestingFlow,
  InvalidRequest,
  ErrorLaunchingFlow,
};
/// Each code under its name ("ErrorLaunchingFlow"), for NameOf and ValueNamed.
inline constexpr NamedValue<ReviewErrorCode> kReviewErrorCodeNames[] = {
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
    {ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
};

/// What a successful request hands to the launch.
struct ReviewInfo {
  std::uint64_t id = 0;  ///< the flow this information opens
};

/// A request or a launch; a routine waits on it with `co_await`.
class ReviewOperation {
 public:
  /// True once the answer is in.
  bool IsDone() const { return done_; }
  /// The error code; NoError on success. Meaningful once IsDone().
  ReviewErrorCode Error() const { return error_; }
  /// The review information a successful request answered.
  const std::optional<ReviewInfo>& Result() const { return result_; }

 private:
  friend class LocalReview;
  bool done_ = false;
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  std::optional<ReviewInfo> result_;
};

/// Requests and launches review flows.
class ReviewManager {
 public:
  virtual ~ReviewManager() = default;
  /// Asks for a review flow.
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  /// Shows the flow that `info` came with; each information opens at most one flow.
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

/// What the game calls; one provider behind it.
class Review {
 public:
  virtual ~Review() = default;
  /// A new review manager.
  virtual std::shared_ptr<ReviewManager> CreateReviewManager() = 0;
};

/// The local provider. Its managers must not outlive it.
class LocalReview : public Review {
 public:
  std::shared_ptr<ReviewManager> CreateReviewManager() override;
  /// Finishes the operations started before this frame; call once a frame.
  void Pump();

  /// How later requests answer (NoError: with review information).
  void SetRequestAnswer(ReviewErrorCode code) { requestAnswer_ = code; }
  /// How later launches answer.
  void SetLaunchAnswer(ReviewErrorCode code) { launchAnswer_ = code; }
  /// Review managers created.
  int Managers() const { return managers_; }
  /// Flow requests made.
  int Requests() const { return requests_; }
  /// Flow launches made.
  int Launches() const { return launches_; }

 private:
  class Manager;
  struct Pending {
    std::shared_ptr<ReviewOperation> operation;
    ReviewErrorCode error;
    std::optional<ReviewInfo> result;
  };
  std::shared_ptr<ReviewOperation> Request();
  std::shared_ptr<ReviewOperation> Launch(const ReviewInfo& info);

  ReviewErrorCode requestAnswer_ = ReviewErrorCode::NoError;
  ReviewErrorCode launchAnswer_ = ReviewErrorCode::NoError;
  std::vector<Pending> pending_;
  std::vector<std::uint64_t> unused_;  // information handed out and not launched yet
  std::uint64_t nextInfo_ = 1;
  int managers_ = 0;
  int requests_ = 0;
  int launches_ = 0;
};

}  // namespace tdk
