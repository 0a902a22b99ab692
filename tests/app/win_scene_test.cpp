// The reward scene as built for the game: the podium, the one-use prize controls, the
// buttons by their timers and the games service signed in beside the controller.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/build_scenes.h"
#include "economy/WinController.h"
#include "platform/kit/kit.h"
#include "platform/sdk/adverts.h"
#include "platform/sdk/games_service.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

// Each test starts from the progress the constructor stores, and Open then creates the engine,
// hands it the local services and loads the scene. From there the tests press widgets by their
// path and read the result back from the store, the scene name and the services' own records. An
// advert moves on only as frames run, since Open hooks its pump into the frame loop.
class WinSceneBuilt : public HeadlessWorld {
 protected:
  WinSceneBuilt() : HeadlessWorld("winscene") {
    settings =
        Settings::Load(std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json", log);
    scenes = BuildScenes();
    store->Set(keys::currentLevel, 3);
    store->Set(keys::maxExp, 100.f);
    store->Set(keys::currentmap, 4);
    store->Set(keys::stage, 6);
    store->Set(keys::fuel, 2);
    store->Set(keys::dollar, 1000);
    store->Set(keys::selectCar, 3);
    store->Set(keys::charint, 1);
  }
  // The services are registered before the scene loads, so its objects find them from their first
  // frame; the level's score is already reported when this returns.
  void Open() {
    CreateEngine();
    engine->SetService<GamesService>(&games);
    engine->SetService<SocialPlatform>(&games);
    engine->SetService<Adverts>(&adverts);
    engine->AddFramePump([this] { adverts.Pump(); });
    engine->LoadScene("Win");
    Frames(2);
  }

  LocalGamesService games{nullptr, log};
  // The adverts are built with the fixture, before Open creates the engine, so the clock reads 0
  // until there is one.
  LocalAdverts adverts{[this] { return engine ? engine->time().unscaledTimeExact() : 0.0; }, log};
};

TEST_F(WinSceneBuilt, PrizeIsRevealedAndCollectedOnceThenThePlayerMovesOn) {
  Open();
  for (const LogLine& line : log.Since(0)) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  EXPECT_TRUE(Shown("Podium/Drivers/Driver 1"));
  GameObject* car = engine->FindWithTag("PlayerCar");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Name(), "Car 3(Clone)");
  const Vec3 at = Object("Podium/CarSpot").transform().Position();
  EXPECT_FLOAT_EQ(car->transform().Position().y, at.y);
  // An ASSERT, because the lines below index the first report.
  ASSERT_EQ(games.Reports().size(), 1u);
  EXPECT_EQ(games.Reports()[0].leaderboardId, "CgkItorqueduke-level");
  EXPECT_EQ(games.Reports()[0].score, 3);

  EXPECT_FALSE(Shown("Canvas/Collects/Collect")) << "nothing to collect before the reveal";
  Press("Canvas/Reveal");
  EXPECT_FALSE(TryPress("Canvas/Reveal")) << "one reveal, no re-rolls";
  // The prize is drawn at random, so the test reads it from the controller and derives the
  // expected sums from it.
  const int prize = Get<WinController>("WinController").randomDollar;
  EXPECT_EQ(Text("Canvas/Prize"), "$" + std::to_string(prize));
  ASSERT_TRUE(Shown("Canvas/Collects/AdsCollect"));
  Press("Canvas/Collects/Collect");
  EXPECT_FALSE(TryPress("Canvas/Collects/Collect"));
  EXPECT_EQ(store->Get(keys::dollar), 1000 + prize);

  ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/Menu"); }, 90)) << "2.5 s after the reveal";
  ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/Continue"); }, 90));
  Press("Canvas/Continue");
  Frames(1);
  EXPECT_EQ(SceneName(), "ALBERTA");
  EXPECT_EQ(store->Get(keys::fuel), 1);
  EXPECT_EQ(store->Get(keys::stage), 1);
  // The next map is not the number plus one: stage 6 of map 4 leads to stage 1 of map 2.
  EXPECT_EQ(store->Get(keys::currentmap), 2);
}

TEST_F(WinSceneBuilt, MenuButtonLeavesAnUncollectedPrizeUnpaid) {
  Open();
  Press("Canvas/Reveal");
  ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/Menu"); }, 90));
  Press("Canvas/Menu");
  Frames(1);
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_EQ(store->Get(keys::dollar), 1000);
  EXPECT_EQ(store->Get(keys::fuel), 2);
}

TEST_F(WinSceneBuilt, AWatchedAdvertPaysTwiceThePrizeInPlaceOfThePlainCollectAndMovesOn) {
  adverts.SetLoadDelay(0.2);
  adverts.SetShowSeconds(1.0);
  Open();
  Press("Canvas/Reveal");
  const int prize = Get<WinController>("WinController").randomDollar;
  // Collecting first shows that the advert replaces the plain payment. With a prize of 300 the
  // balance goes from 1000 to 1300, then to 1600, not 1900.
  Press("Canvas/Collects/Collect");
  ASSERT_TRUE(RunUntil([&] { return adverts.RewardedLoads() > 0; }, 30));
  Frames(12);  // the advert is loaded
  Press("Canvas/Collects/AdsCollect");
  ASSERT_TRUE(adverts.Showing());
  ASSERT_TRUE(RunUntil([&] { return SceneName() == "ALBERTA"; }, 90));
  EXPECT_EQ(store->Get(keys::dollar), 1000 + 2 * prize) << "the balance at the start, plus twice";
  // The event carries the whole new balance, not the amount won.
  EXPECT_TRUE(Sent("AwardCollect-Ads", static_cast<float>(1000 + 2 * prize)));
  EXPECT_EQ(store->Get(keys::fuel), 1);
  EXPECT_EQ(store->Get(keys::stage), 1);
  EXPECT_EQ(store->Get(keys::currentmap), 2);
}

TEST_F(WinSceneBuilt, AnAdvertClosedEarlyPaysNothingAndStays) {
  adverts.SetLoadDelay(0.2);
  // The show is long enough that the advert is still running when it is closed five frames in.
  adverts.SetShowSeconds(5.0);
  Open();
  Press("Canvas/Reveal");
  Frames(12);
  Press("Canvas/Collects/AdsCollect");
  ASSERT_TRUE(adverts.Showing());
  Frames(5);
  ASSERT_TRUE(adverts.CloseAd());
  // A wrong late payment or scene change gets time to appear before the checks.
  Frames(200);
  EXPECT_EQ(SceneName(), "Win");
  EXPECT_EQ(store->Get(keys::dollar), 1000);
}

}  // namespace
}  // namespace tdk::test
