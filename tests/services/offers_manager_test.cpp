// The rate offer on entering the menu: only from the second visit, never after rating, one
// entry in four with four offer panels (checked against the same seeded draws), and lists
// that are empty or lack their panel.

#include "platform/engine/random.h"
#include "services_world.h"

namespace tdk::test::services {
namespace {

class RateOffer : public ServicesWorld {
 protected:
  /// Enters the offers scene `visits` times from `seed`; how many entries showed the panel.
  int Entries(std::uint32_t seed, int visits) {
    Open("Elsewhere");
    engine->random().Seed(seed);
    int shown = 0;
    for (int i = 0; i < visits; ++i) {
      Load("Offers");
      if (Shown("Canvas/RatePanel")) ++shown;
    }
    return shown;
  }
};

TEST_F(RateOffer, ShowsOnlyFromTheSecondVisitAndUntilThePlayerHasRated) {
  struct Case {
    int firstlogin;
    int rateint;
    bool shows;
  };
  const Case cases[] = {{0, 0, false}, {0, 1, false}, {1, 1, false}, {1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("firstlogin_menu " + std::to_string(c.firstlogin) + ", rateint " +
                 std::to_string(c.rateint));
    store->Set(keys::firstlogin_menu, c.firstlogin);
    store->Set(keys::rateint, c.rateint);
    EXPECT_EQ(Entries(7, 100) > 0, c.shows);
    EXPECT_EQ(Get<OffersManager>("Offers").rateint, c.rateint);
    EXPECT_EQ(Get<OffersManager>("Offers").firstlogin_menu, c.firstlogin);
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(Shown("Canvas/Offer" + std::to_string(i)));
  }
}

TEST_F(RateOffer, NothingAsksForARatingBeforeTheFirstRace) {
  store->Set(keys::firstlogin_menu, 1);
  store->Set(keys::_istanbul, 0);
  EXPECT_EQ(Entries(7, 100), 0);
  Fresh();
  Open("Review", 90);
  EXPECT_EQ(review->Requests(), 0);
  // Experience from a race counts as well as a stage won.
  store->Set(keys::currentExp, 12.f);
  EXPECT_GT(Entries(7, 100), 0);
  Fresh();
  Open("Review", 90);
  EXPECT_EQ(review->Requests(), 1);
}

TEST_F(RateOffer, WithFourPanelsOneEntryInFourShowsTheRatePanel) {
  store->Set(keys::firstlogin_menu, 1);
  constexpr int kVisits = 400;
  for (std::uint32_t seed : {1u, 42u, 2026u}) {
    SCOPED_TRACE(seed);
    Random same(seed);
    int expected = 0;
    for (int i = 0; i < kVisits; ++i) expected += same.Range(0, 4) == 0 ? 1 : 0;
    const int shown = Entries(seed, kVisits);
    EXPECT_EQ(shown, expected);
    EXPECT_GT(shown, kVisits / 4 - 40);
    EXPECT_LT(shown, kVisits / 4 + 40);
  }
}

TEST_F(RateOffer, AnEmptyListOrAMissingRatePanelShowsNothingAndDoesNotFail) {
  store->Set(keys::firstlogin_menu, 1);
  const std::vector<bool> lists[] = {{}, {false}, {false, true, true, true}};
  for (const std::vector<bool>& list : lists) {
    SCOPED_TRACE(list.size());
    offerPanels = list;
    Open("Elsewhere");
    for (int visit = 0; visit < 40; ++visit) {
      Load("Offers");
      ASSERT_EQ(SceneName(), "Offers");
      for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_FALSE(Shown("Canvas/Offer" + std::to_string(i)));
    }
  }
}

}  // namespace
}  // namespace tdk::test::services
