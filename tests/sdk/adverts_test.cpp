// The local advert provider as the game meets it: loads answered after a delay, filled or
// not, and adverts that pay only when watched to the end.

#include "platform/sdk/adverts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace tdk {
namespace {

// Drives the local advert provider with a clock that moves only by hand: the provider reads `now`
// through a lambda, and Advance adds to it and then pumps, so no real time passes. Load sends a
// request and leaves the answer in `loaded`, `failure` and `answers`, where the tests read it.
// Loops inside a test keep the same provider, so its settings, totals and place in the fill
// pattern carry over from case to case.
class LocalAdvertsTest : public ::testing::Test {
 protected:
  LocalAdvertsTest() { log.SetEcho(false); }

  // Advances the clock and pumps, as frames do.
  void Advance(double seconds) {
    now += seconds;
    adverts.Pump();
  }
  void Load(bool rewarded = true) {
    auto done = [this](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
      loaded = std::move(ad);
      failure = std::move(error);
      ++answers;
    };
    if (rewarded) {
      adverts.LoadRewarded("unit-r", AdRequest{{"word"}}, done);
    } else {
      adverts.LoadInterstitial("unit-i", AdRequest{{"word"}}, done);
    }
  }

  double now = 0.0;
  Log log;
  // Declared after `now` and `log`, because the clock lambda reads the one and the constructor is
  // handed the other.
  LocalAdverts adverts{[this] { return now; }, log};
  std::shared_ptr<Ad> loaded;
  std::optional<AdError> failure;
  int answers = 0;
  int earned = 0;
};

TEST_F(LocalAdvertsTest, LoadAnswersAfterItsDelayWithAnAdvertOrAnError) {
  struct Case {
    const char* name;
    bool fail;
    double fillRate;
    std::vector<bool> filled;  // per load, in order
    const char* error;
  };
  // A rate of 0.5 must alternate exactly, starting with a miss even after two filled loads.
  // Failing wins over a fill rate of 1.0, and gives a different error from a miss.
  const Case cases[] = {
      {"filled", false, 1.0, {true, true}, ""},
      {"half filled", false, 0.5, {false, true, false, true}, "Code: 3, Message: No fill."},
      {"failing", true, 1.0, {false, false}, "Code: 0, Message: Internal error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adverts.SetFailLoads(c.fail);
    adverts.SetFillRate(c.fillRate);
    adverts.SetLoadDelay(2.0);
    for (const bool filled : c.filled) {
      // Only the count is reset, since the callback overwrites both `loaded` and `failure`.
      answers = 0;
      Load();
      // 1.9 s falls short of the 2 s delay, and the next step brings it to 2.1 s. The delay runs
      // from each load, not from the start of the test.
      Advance(1.9);
      EXPECT_EQ(answers, 0);
      Advance(0.2);
      ASSERT_EQ(answers, 1);
      EXPECT_EQ(loaded != nullptr, filled);
      EXPECT_EQ(failure.has_value(), !filled);
      if (failure) {
        EXPECT_EQ(failure->ToString(), c.error);
      }
      if (loaded) {
        EXPECT_NE(loaded->ResponseInfo().find("unit-r"), std::string::npos);
      }
    }
  }
  // Eight loads each sent the keyword, yet one entry is expected: the list is replaced by each
  // load, not added to.
  EXPECT_EQ(adverts.LastKeywords(), std::vector<std::string>{"word"});
}

TEST_F(LocalAdvertsTest, RewardOnlyWhenWatchedToTheEndEvenIfReleasedWhilePlaying) {
  adverts.SetShowSeconds(5.0);
  adverts.SetLoadDelay(0.0);
  struct Case {
    const char* name;
    bool destroyAfterShow;
    bool closeEarly;
    int rewards;
  };
  const Case cases[] = {
      {"watched", false, false, 1},
      {"released after the show began", true, false, 1},
      {"closed early", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    earned = 0;
    Load();
    Advance(0.0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->CanShowAd());
    EXPECT_TRUE(loaded->Show([this] { ++earned; }));
    EXPECT_FALSE(loaded->CanShowAd());
    // Both the advert and the test's own reference go while it plays, so the show and its reward
    // must not depend on either.
    if (c.destroyAfterShow) {
      loaded->Destroy();
      loaded.reset();
    }
    // 4.9 s of the 5 s have run, so 0.1 s is left and closing now still counts as early.
    Advance(4.9);
    EXPECT_TRUE(adverts.Showing());
    EXPECT_NEAR(adverts.Countdown(), 0.1, 1e-9);
    EXPECT_EQ(earned, 0);
    if (c.closeEarly) {
      EXPECT_TRUE(adverts.CloseAd());
    }
    Advance(0.2);
    // The show would have ended at 5.1 s; the extra time would expose a second reward or a late
    // one after an early close.
    Advance(10.0);
    EXPECT_FALSE(adverts.Showing());
    EXPECT_EQ(earned, c.rewards);
  }
  EXPECT_FALSE(adverts.CloseAd());
  // The rewards are 1 + 1 + 0, while the show closed early still counts among the three shows.
  EXPECT_EQ(adverts.Rewards(), 2);
  EXPECT_EQ(adverts.RewardedShows().size(), 3u);
}

TEST_F(LocalAdvertsTest, OneAdvertOnScreenAndEachShownOnce) {
  adverts.SetLoadDelay(0.0);
  Load();
  Advance(0.0);
  // Each advert is copied out before the next load overwrites `loaded`.
  const std::shared_ptr<Ad> first = loaded;
  Load(false);
  Advance(0.0);
  const std::shared_ptr<Ad> interstitial = loaded;
  Load();
  Advance(0.0);
  const std::shared_ptr<Ad> destroyed = loaded;
  destroyed->Destroy();
  EXPECT_FALSE(destroyed->CanShowAd());
  EXPECT_FALSE(destroyed->Show([this] { ++earned; }));

  ASSERT_TRUE(first->Show([this] { ++earned; }));
  // This advert is loaded and unused; it is refused only because another is on screen, and shows
  // once that one ends.
  EXPECT_FALSE(interstitial->CanShowAd());
  Advance(10.0);
  EXPECT_EQ(earned, 1);
  EXPECT_FALSE(first->Show([this] { ++earned; }));
  // An interstitial plays its countdown and pays nothing.
  ASSERT_TRUE(interstitial->Show([this] { ++earned; }));
  Advance(10.0);
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(adverts.InterstitialShows(), std::vector<std::string>{"unit-i"});
  EXPECT_EQ(adverts.InterstitialLoads(), 1);
  EXPECT_EQ(adverts.RewardedLoads(), 2);
}

TEST_F(LocalAdvertsTest, AdvertsOutlivingTheProviderCannotShow) {
  std::shared_ptr<Ad> kept;
  {
    LocalAdverts gone{[this] { return now; }, log};
    gone.SetLoadDelay(0.0);
    gone.LoadRewarded(
        "unit", {}, [&](std::shared_ptr<Ad> ad, std::optional<AdError>) { kept = std::move(ad); });
    // Pumped directly, because Advance pumps only the fixture's provider.
    gone.Pump();
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(kept->CanShowAd());
  EXPECT_FALSE(kept->Show([this] { ++earned; }));
}

}  // namespace
}  // namespace tdk
