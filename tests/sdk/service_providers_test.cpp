// The local social, push and review providers as the components meet them: answers on the
// frame thread and only in Pump, a push worker that stops at once, subscriptions that end,
// and review information that opens one flow.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/log.h"
#include "platform/sdk/push.h"
#include "platform/sdk/review.h"
#include "platform/sdk/social.h"

namespace tdk {
namespace {

// Tests the push, social and review providers, each created inside its own test, with the fixture
// giving only a quiet log. Requests are answered through Pump, so a test asks, checks that nothing
// has come yet, pumps and then reads the answer. Push checks also take real time, while the social
// provider counts frames through a lambda that reads the test's own variable.
class Providers : public ::testing::Test {
 protected:
  Providers() { log.SetEcho(false); }
  Log log;
};

TEST_F(Providers, APushCheckAnswersOnTheFrameThreadInPumpOnly) {
  LocalPush push(log);
  push.SetCheckDelayMs(0);
  std::thread::id answeredOn;
  int answers = 0;
  push.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
    answeredOn = std::this_thread::get_id();
    EXPECT_EQ(status, DependencyStatus::Available);
    ++answers;
  });
  // Ample time for a check with no delay to finish, so the zero below shows that its answer waits
  // for Pump.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(answers, 0);
  // The deadline turns a lost answer into a failed test instead of an endless loop.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (answers == 0 && std::chrono::steady_clock::now() < until) {
    push.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(Providers, APushProviderGoingAwayStopsAPendingCheckAtOnceAndDropsItsAnswer) {
  bool answered = false;
  // Taken outside the block so that the measured time includes the destructor. Waiting out the 10
  // s check would break the 2 s limit.
  const auto start = std::chrono::steady_clock::now();
  {
    LocalPush push(log);
    push.SetCheckDelayMs(10000);
    push.CheckAndFixDependenciesAsync([&](DependencyStatus) { answered = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(answered);
}

TEST_F(Providers, AnEndedPushSubscriptionIsNotCalledEvenWhenItEndsDuringDelivery) {
  LocalPush push(log);
  push.DefaultInstance();
  int first = 0;
  int second = 0;
  // Declared before the first handler so that it can be captured by reference; it gets its value
  // once the second handler subscribes.
  Push::Subscription later = 0;
  push.OnMessageReceived([&](const PushMessageData&) {
    ++first;
    // Ends the second subscription while "a" is being delivered, before its turn comes. On "b" the
    // same id is ended again, which must do no harm.
    push.Unsubscribe(later);
  });
  later = push.OnMessageReceived([&](const PushMessageData&) { ++second; });
  ASSERT_TRUE(push.RaiseMessage({"a", {}}));
  push.Pump();
  ASSERT_TRUE(push.RaiseMessage({"b", {}}));
  push.Pump();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(push.Subscriptions(), 1u);
}

TEST_F(Providers, SocialAnswersWaitForTheirFrameAndGraphRequestsNeedALogin) {
  std::int64_t frame = 0;
  LocalSocial social([&] { return frame; }, log);
  social.SetAnswerFrames(2);
  std::optional<GraphResult> answer;
  social.GraphGet("/me?fields=first_name", [&](const GraphResult& r) { answer = r; });
  // Asked at frame 0 with two answer frames: the pump at frame 1 brings nothing, and the one at
  // frame 2 answers.
  for (frame = 1; frame <= 2; ++frame) {
    EXPECT_FALSE(answer.has_value()) << frame;
    social.Pump();
  }
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error, "not logged in");
  EXPECT_TRUE(answer->resultDictionary.empty());
}

TEST_F(Providers, SocialLogoutTakesItsFramesAndDropsTheToken) {
  std::int64_t frame = 10;
  LocalSocial social([&] { return frame; }, log);
  social.SetLoggedIn(true);
  ASSERT_FALSE(social.AccessToken().empty());
  social.SetLogoutFrames(3);
  social.LogOut();
  // Logging out at frame 10 with three frames leaves the user in at 10, 11 and 12, and out at 13.
  // Nothing is pumped here, so the state follows the frame number alone.
  for (; frame < 13; ++frame) EXPECT_TRUE(social.IsLoggedIn()) << frame;
  EXPECT_FALSE(social.IsLoggedIn());
  EXPECT_EQ(social.AccessToken(), "");
}

TEST_F(Providers, ReviewInformationOpensOneFlow) {
  LocalReview review;
  auto manager = review.CreateReviewManager();
  auto request = manager->RequestReviewFlow();
  EXPECT_FALSE(request->IsDone());
  review.Pump();
  ASSERT_TRUE(request->IsDone());
  ASSERT_TRUE(request->Result().has_value());
  // Both launches use the same review information before the next pump, so the second must be
  // refused although the first has not yet answered.
  auto first = manager->LaunchReviewFlow(*request->Result());
  auto again = manager->LaunchReviewFlow(*request->Result());
  review.Pump();
  EXPECT_EQ(first->Error(), ReviewErrorCode::NoError);
  EXPECT_EQ(again->Error(), ReviewErrorCode::InvalidRequest);
}

}  // namespace
}  // namespace tdk
