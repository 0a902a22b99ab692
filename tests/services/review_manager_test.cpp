// The review prompt at scene start: the 2 s wait, the request and launch answers, the retry
// at the next start after a failure, and silence once a launch has gone through.

#include "services_world.h"

namespace tdk::test::services {
namespace {

class ReviewPrompt : public ServicesWorld {
 protected:
  static constexpr int kTwoSeconds = 60;  // frames of 1/30 s
  MyReviewManager& Manager() const { return Get<MyReviewManager>("Review"); }
};

TEST_F(ReviewPrompt, OnlyALaunchWithoutErrorStoresFirstrev) {
  struct Case {
    ReviewErrorCode request;
    ReviewErrorCode launch;
    int launches;
    int firstrev;
  };
  const Case cases[] = {
      {ReviewErrorCode::NoError, ReviewErrorCode::NoError, 1, 1},
      {ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError, 0, 0},
      {ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError, 0, 0},
      {ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NameOf(kReviewErrorCodeNames, c.request)) + " then " +
                 std::string(NameOf(kReviewErrorCodeNames, c.launch)));
    Fresh();
    store->Set(keys::firstrev, 0);
    review->SetRequestAnswer(c.request);
    review->SetLaunchAnswer(c.launch);
    Open("Review", kTwoSeconds + 6);
    EXPECT_EQ(review->Managers(), 1);
    EXPECT_EQ(review->Requests(), 1);
    EXPECT_EQ(review->Launches(), c.launches);
    EXPECT_EQ(Manager().firstrev, c.firstrev);
    EXPECT_EQ(store->Get(keys::firstrev), c.firstrev);
    EXPECT_EQ(GetField(Manager(), "_reviewManager"), Value("ReviewManager"));
  }
}

TEST_F(ReviewPrompt, AFailedRequestIsTriedAgainTwoSecondsIntoTheNextStartAndASuccessEndsIt) {
  review->SetRequestAnswer(ReviewErrorCode::ErrorRequestingFlow);
  Open("Review", kTwoSeconds + 6);
  ASSERT_EQ(review->Requests(), 1);
  ASSERT_EQ(store->Get(keys::firstrev), 0);

  review->SetRequestAnswer(ReviewErrorCode::NoError);
  Load("Review", kTwoSeconds - 3);  // the wait is scaled game time
  EXPECT_EQ(review->Requests(), 1);
  Frames(6);
  EXPECT_EQ(review->Requests(), 2);
  Frames(3);
  EXPECT_EQ(review->Launches(), 1);
  EXPECT_EQ(store->Get(keys::firstrev), 1);

  for (int start = 0; start < 3; ++start) Load("Review", kTwoSeconds + 6);
  Open("Review", kTwoSeconds + 6);  // a new run of the game
  EXPECT_EQ(review->Requests(), 2);
  EXPECT_EQ(review->Managers(), 2);
  EXPECT_EQ(Manager().firstrev, 1);
}

TEST_F(ReviewPrompt, APauseHoldsTheWait) {
  Open("Review", 2);
  engine->time().SetTimeScale(0.f);
  Frames(kTwoSeconds * 2);
  EXPECT_EQ(review->Requests(), 0);
  engine->time().SetTimeScale(1.f);
  Frames(kTwoSeconds + 2);
  EXPECT_EQ(review->Requests(), 1);
}

}  // namespace
}  // namespace tdk::test::services
