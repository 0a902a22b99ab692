#pragma once
// Asks for the in-app review flow when its scene starts, once the player has raced, until
// one launch has gone through.

#include <memory>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/sdk/review.h"

namespace tdk {

/// The review manager reads as whether one exists; only null can be written (drops it).
template <>
struct Codec<std::shared_ptr<ReviewManager>> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const std::shared_ptr<ReviewManager>& m) {
    return m != nullptr ? Value("ReviewManager") : Value();
  }
  static bool FromValue(const Value& v, std::shared_ptr<ReviewManager>& out) {
    if (!v.IsNull()) return false;
    out.reset();
    return true;
  }
};

class MyReviewManager : public Behaviour<MyReviewManager> {
 public:
  static constexpr std::string_view kTypeName = "MyReviewManager";
  static void Bind(Binder<MyReviewManager>& b);

  std::shared_ptr<ReviewManager> _reviewManager;  ///< made by the routine
  int firstrev = 0;                               ///< copy of `firstrev`

  void Start() override;
  /// Waits 2 s, requests the flow and launches it; a launch without error stores `firstrev` 1.
  Routine StartTheReview();
};

}  // namespace tdk
