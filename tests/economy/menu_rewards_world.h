#pragma once
// The main menu's rewards, headless: the daily reward panels, the prize wheel and the advert
// panels as the menu builds them, beside an out-of-fuel panel; a race stand-in holding only
// the rewarded advert; the real web against a loopback time server and the local advert
// provider, pumped each frame.

#include <chrono>
#include <string>
#include <thread>

#include "content/ads_panel.h"
#include "content/assembly.h"
#include "content/daily_reward_panel.h"
#include "content/wheel_panel.h"
#include "menu/OutOfFuel.h"
#include "platform/engine/web.h"
#include "platform/sdk/adverts.h"
#include "tests/support/headless_world.h"
#include "time_server.h"

namespace tdk::test {

class MenuRewardsWorld : public HeadlessWorld {
 protected:
  static constexpr double kShowSeconds = 1.0;

  MenuRewardsWorld() : HeadlessWorld("rewards") {
    settings.Set("url", server.Url("/probe"));
    settings.Set("urlDate", server.Url("/api/ip"));
    settings.Set("rewardedAdUnitId", "test-rewarded");
    settings.Set("adKeyword", "test-keyword");
    adverts.SetLoadDelay(0.5);
    adverts.SetShowSeconds(kShowSeconds);
    scenes.Add("MENU", [](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.SetLayer(GameObject::kUiLayer);
      canvas.AddComponent<ui::Canvas>();
      GameObject& fuelPanel = UiChild(canvas, "FuelPanel", {0.f, 0.f}, {600.f, 600.f});
      UiButton(fuelPanel, "Buy", {0.f, 0.f}, fuelPanel.AddComponent<OutOfFuel>(), "FuelBuy");
      fuelPanel.SetActive(false);
      DailyReward& daily = BuildDailyRewardPanel(canvas);
      WheelManager& wheel = BuildWheelPanel(canvas, daily);
      BuildAdsPanel(canvas, fuelPanel, daily, wheel);
    });
    scenes.Add("ISTANBUL", [](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.SetLayer(GameObject::kUiLayer);
      canvas.AddComponent<ui::Canvas>();
      auto& ads = UiChild(canvas, "AdsReward", {0.f, 0.f}, {0.f, 0.f}).AddComponent<AdsReward>();
      UiButton(canvas, "Watch", {0.f, 0.f}, ads, "ShowRewardedAd");
    });
    scenes.Add("GARAGE", [](Scene& s) { s.CreateObject("Garage"); });
  }
  ~MenuRewardsWorld() override { engine.reset(); }

  /// A new run of the game on `scene`, with the web and the adverts.
  void Open(const std::string& scene = "MENU") {
    engine = std::make_unique<Engine>(log, scenes,
                                      EngineServices{store.get(), &web, nullptr, &settings});
    engine->SetService<Analytics>(&analytics);
    engine->SetService<Adverts>(&adverts);
    engine->AddFramePump([this] { adverts.Pump(); });
    engine->LoadScene(scene);
    Frames(2);
    EXPECT_FALSE(log.Contains("Scene assembly")) << "a panel field did not take its value";
  }
  /// Frames that leave the loopback answers time to come in, as a real frame would.
  bool RunPaced(const std::function<bool()>& done, int limit = 6000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      engine->Frame(kFrame);
    }
    return done();
  }
  /// Runs until the next daily check after the service's next answer is in.
  void RunPastNextDateReply() {
    const int hits = server.DateHits();
    ASSERT_TRUE(RunPaced([&] { return server.DateHits() > hits; }));
    Frames(35);  // its answer arrives, then a check runs
  }
  /// Runs until the advert on screen has played to its end.
  void WatchToTheEnd() {
    ASSERT_TRUE(adverts.Showing());
    ASSERT_TRUE(RunUntil([&] { return !adverts.Showing(); }, 200));
  }
  /// Runs until an advert is loaded and ready.
  void AwaitAdvert() {
    ASSERT_TRUE(RunUntil([&] { return Rewarded().rewardedAd != nullptr; }, 200));
  }

  DailyReward& Daily() const { return Get<DailyReward>("Canvas/DailyReward"); }
  WheelManager& Wheel() const { return Get<WheelManager>("Canvas/WheelPanel/Wheel"); }
  AdsReward& Rewarded() const { return Get<AdsReward>("Canvas/AdsReward"); }

  TimeServer server;
  Web web{log};
  LocalAdverts adverts{[this] { return engine ? engine->time().unscaledTimeExact() : 0.0; }, log};
};

}  // namespace tdk::test
