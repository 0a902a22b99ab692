// The prize wheel in the menu: what each stop angle pays, the painted segments under the
// pointer, the locked button, free and advert-paid spins, and the balance while it turns.

#include <cmath>
#include <string>

#include "tests/economy/menu_rewards_world.h"

namespace tdk::test {
namespace {

constexpr const char* kSpin = "Canvas/WheelPanel/Spin";

class WheelTest : public MenuRewardsWorld {
 protected:
  WheelTest() {
    settings.Set("url", TimeServer::DeadUrl());  // no daily gift meddles
    store->Set(keys::firstlogin_menu, 1);
    store->Set(keys::PlayDateOld, "2024-01-16");
  }
  void OpenWheel() {
    Open();
    Press("Canvas/WheelButton");
    Frames(2);
  }
  bool Spinning() const { return !Get<ui::Button>(kSpin).interactable; }
  /// Frames until the wheel stops; the number run.
  int RunToStop() {
    int frames = 0;
    while (Spinning() && frames < 1000) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  void TurnTo(float degrees) {
    Object("Canvas/WheelPanel/Wheel").transform().localRotation =
        Quat::AngleAxis(degrees, {0.f, 0.f, 1.f});
  }
};

TEST_F(WheelTest, StopAnglePaysItsSegment) {
  struct Case {
    float angle;
    int dollars;
    const char* prize;
    const char* balance;
  };
  const Case cases[] = {
      {0.f, 400, "$400", "$1,400"},        {359.9f, 5000, "$5.000", "$6,000"},
      {50.f, 10000, "$10.000", "$11,000"}, {44.9f, 400, "$400", "$1,400"},
      {230.f, 2500, "$2.500", "$3,500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    store->Set(keys::dollar, 1000);
    store->Set(keys::dailyspin, 1);
    OpenWheel();
    TurnTo(c.angle);
    Wheel().wheel.setVelocity(0.f);  // the wheel stays where it was put
    Press(kSpin);
    EXPECT_TRUE(Spinning());
    RunToStop();
    EXPECT_EQ(store->Get(keys::dollar), 1000 + c.dollars);
    EXPECT_TRUE(Shown("Canvas/WheelPanel/WinPanel"));
    EXPECT_EQ(Text("Canvas/WheelPanel/WinPanel/Prize"), c.prize);
    EXPECT_EQ(Text("Canvas/WheelPanel/Balance"), c.balance);
    EXPECT_EQ(store->Get(keys::dailyspin), 0);
    Press("Canvas/WheelPanel/WinPanel/Ok");
    EXPECT_FALSE(Shown("Canvas/WheelPanel/WinPanel"));
  }
}

TEST_F(WheelTest, PaintedPrizeUnderThePointerIsThePrizePaid) {
  store->Set(keys::dailyspin, 1);
  OpenWheel();
  for (int k = 1; k <= 8; ++k) {
    const float angle = 45.f * static_cast<float>(k) - 22.5f;
    SCOPED_TRACE(k);
    TurnTo(angle);
    ASSERT_EQ(Wheel().wheel.SegmentAt(Wheel().wheel.Angle()), k);
    // The label turned highest by the wheel sits under the pointer at the top.
    std::string top;
    float best = -1e9f;
    for (int s = 1; s <= 8; ++s) {
      const std::string path = "Canvas/WheelPanel/Wheel/Segment" + std::to_string(s);
      const Vec2 at = Get<ui::RectTransform>(path).anchoredPosition;
      const Vec3 turned = Quat::AngleAxis(angle, {0.f, 0.f, 1.f}) * Vec3{at.x, at.y, 0.f};
      if (turned.y > best) {
        best = turned.y;
        top = Text(path + "/Prize");
      }
    }
    EXPECT_EQ(top, WheelManager::kPrizes[static_cast<std::size_t>(k - 1)].text);
  }
}

TEST_F(WheelTest, BalanceShowsAsSoonAsThePanelStarts) {
  store->Set(keys::dollar, 1234567);
  OpenWheel();
  EXPECT_EQ(Text("Canvas/WheelPanel/Balance"), "$1,234,567");
}

TEST_F(WheelTest, FreeSpinLocksTheButtonThenTheNextPressAsksForAnAdvert) {
  store->Set(keys::dollar, 0);
  store->Set(keys::dailyspin, 1);
  OpenWheel();
  AwaitAdvert();
  Press(kSpin);
  EXPECT_FALSE(TryPress(kSpin));  // locked while it turns
  Press("Canvas/WheelPanel/Close");
  EXPECT_TRUE(Shown("Canvas/WheelPanel"));  // closing waits for the stop
  const int frames = RunToStop();
  // 200 to 400 steps of 0.01 model seconds, one a frame at 30 frames a second.
  EXPECT_GE(frames, 200);
  EXPECT_LE(frames, 402);
  const int paid = store->Get(keys::dollar);
  EXPECT_EQ(paid, WheelManager::kPrizes[static_cast<std::size_t>(
                                            Wheel().wheel.SegmentAt(Wheel().wheel.Angle()) - 1)]
                      .dollars);
  EXPECT_EQ(store->Get(keys::dailyspin), 0);
  EXPECT_EQ(analytics.Events().size(), 1u);

  // No spin left: the press plays an advert and the wheel waits for its reward.
  Press(kSpin);
  EXPECT_TRUE(adverts.Showing());
  EXPECT_FALSE(Spinning());
  EXPECT_TRUE(Sent("Spin", static_cast<float>(paid)));
  WatchToTheEnd();
  EXPECT_TRUE(Spinning());
  EXPECT_EQ(analytics.Events().size(), 3u);  // "Spin" again from the advert's reward
  RunToStop();
  EXPECT_GT(store->Get(keys::dollar), paid);
  EXPECT_EQ(store->Get(keys::dailyspin), 0);
  Press("Canvas/WheelPanel/Close");
  EXPECT_FALSE(Shown("Canvas/WheelPanel"));
}

TEST_F(WheelTest, PrizeAddsToTheBalanceAsItStandsAtTheStop) {
  store->Set(keys::dollar, 20000);
  store->Set(keys::dailyspin, 1);
  OpenWheel();
  TurnTo(50.f);
  Wheel().wheel.setVelocity(0.f);
  Press(kSpin);
  // A fuel purchase while the wheel turns.
  Object("Canvas/FuelPanel").SetActive(true);
  Frames(2);
  Press("Canvas/FuelPanel/Buy");
  EXPECT_EQ(store->Get(keys::dollar), 10000);
  RunToStop();
  EXPECT_EQ(store->Get(keys::dollar), 20000);
  EXPECT_EQ(Text("Canvas/WheelPanel/Balance"), "$20,000");
}

TEST_F(WheelTest, ModelSettersKeepTheTimesConsistent) {
  SpinWheel wheel(8);
  EXPECT_FLOAT_EQ(wheel.degrees, 45.f);
  wheel.setSlowingTime(2.f);  // not below max − min
  wheel.setMaxTime(1.f);      // below min
  wheel.setMinTime(5.f);      // above max
  EXPECT_FLOAT_EQ(wheel.timeToSlow, 1.f);
  EXPECT_FLOAT_EQ(wheel.maxTime, 4.f);
  EXPECT_FLOAT_EQ(wheel.minTime, 2.f);
  wheel.setSlowingTime(1.5f);
  wheel.setMaxTime(6.f);
  wheel.setMinTime(3.f);
  EXPECT_FLOAT_EQ(wheel.timeToSlow, 1.5f);
  EXPECT_FLOAT_EQ(wheel.maxTime, 6.f);
  EXPECT_FLOAT_EQ(wheel.minTime, 3.f);
}

TEST_F(WheelTest, EveryReceiverHearsTheStop) {
  store->Set(keys::dailyspin, 1);
  OpenWheel();
  TurnTo(50.f);
  Wheel().wheel.setVelocity(0.f);
  int heard = 0;
  int removed = 0;
  Wheel().wheel.AddCallback([&](int segment) { heard = segment; });
  const auto gone = Wheel().wheel.AddCallback([&](int segment) { removed = segment; });
  Wheel().wheel.RemoveCallback(gone);
  Press(kSpin);
  RunToStop();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(store->Get(keys::dollar), 10000);
}

}  // namespace
}  // namespace tdk::test

namespace tdk::test {
namespace {

TEST_F(WheelTest, OneRunAtATimeAndAHiddenWheelFreesItsButton) {
  store->Set(keys::dollar, 0);
  store->Set(keys::dailyspin, 2);
  OpenWheel();
  TurnTo(50.f);
  Wheel().wheel.setVelocity(0.f);
  Press(kSpin);
  // A spin asked for by other means while the wheel turns keeps its spin for later.
  ASSERT_TRUE(CallMethod(Wheel(), "Spin", {}).ok);
  EXPECT_EQ(store->Get(keys::dailyspin), 1);
  RunToStop();
  EXPECT_EQ(store->Get(keys::dollar), 10000);

  Press(kSpin);
  ASSERT_TRUE(Spinning());
  Object("Canvas/WheelPanel").SetActive(false);
  Object("Canvas/WheelPanel").SetActive(true);
  EXPECT_FALSE(Spinning());
  EXPECT_TRUE(TryPress(kSpin));  // usable again; with no spin left it asks for an advert
  EXPECT_FALSE(Spinning());
}

}  // namespace
}  // namespace tdk::test
