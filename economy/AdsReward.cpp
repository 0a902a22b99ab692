/*
 * Loads a rewarded advert, shows it and pays the player once the show's callback reports the
 * reward. Start begins the first load, and ShowRewardedAd hands UserEarnedReward to the SDK and at
 * once loads the next advert. The payout is chosen when the callback runs, from the active scene
 * and, in the menu, from the panel then visible. Balance, fuel and level are held as copies of the
 * player store, so payouts refresh the copies they need before writing back.
 */
#include "economy/AdsReward.h"

#include <algorithm>
#include <limits>

#include "economy/DailyReward.h"
#include "economy/WheelManager.h"
#include "economy/WinController.h"
#include "economy/ad_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/sdk/analytics.h"
#include "state/keys.h"

namespace tdk {

namespace {

// An unset or expired handle counts as not shown, so a scene without the panel falls through to
// the next choice.
bool Shown(const Ref<GameObject>& panel) {
  const GameObject* o = panel.get();
  return o != nullptr && o->ActiveInHierarchy();
}

}  // namespace

void AdsReward::Bind(Binder<AdsReward>& b) {
  b.Field("_adUnitId", &AdsReward::_adUnitId)
      .Field("rewardedAd", &AdsReward::rewardedAd)
      .Field("dollar", &AdsReward::dollar)
      .Field("wm", &AdsReward::wm)
      .Field("dw", &AdsReward::dw)
      .Field("wc", &AdsReward::wc)
      .Field("fuel", &AdsReward::fuel)
      .Field("noFuel", &AdsReward::noFuel)
      .Field("watchpanel", &AdsReward::watchpanel)
      .Field("stage", &AdsReward::stage)
      .Field("currentmap", &AdsReward::currentmap)
      .Field("currentLevel", &AdsReward::currentLevel)
      .Method("LoadRewardedAd", &AdsReward::LoadRewardedAd)
      .Method("ShowRewardedAd", &AdsReward::ShowRewardedAd)
      .Method("UserEarnedReward", &AdsReward::UserEarnedReward);
}

void AdsReward::Start() {
  // An empty setting keeps the bound unit. The unit must be settled before Initialize, whose
  // callback starts a load with it.
  if (std::string unit = AdUnitSetting(engine(), kUnitSetting); !unit.empty()) _adUnitId = unit;
  if (Adverts* adverts = engine().Service<Adverts>()) {
    // The SDK may call back after this scene is gone; the handle then reads null.
    adverts->Initialize([self = Ref<AdsReward>(this)] {
      if (AdsReward* ads = self.get()) ads->LoadRewardedAd();
    });
  }
  const PlayerStore& store = engine().store();
  dollar = store.Get(keys::dollar);
  fuel = store.Get(keys::fuel);
  currentLevel = store.Get(keys::currentLevel);
}

void AdsReward::LoadRewardedAd() {
  if (rewardedAd) rewardedAd->Destroy();
  // Cleared before the service check and the request, so a missing service or a failed load leaves
  // no destroyed advert behind to be shown.
  rewardedAd.reset();
  Adverts* adverts = engine().Service<Adverts>();
  if (adverts == nullptr) return;
  engine().log().Info("Loading the rewarded ad.");
  adverts->LoadRewarded(
      _adUnitId, KeywordRequest(engine()),
      [self = Ref<AdsReward>(this)](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
        AdsReward* ads = self.get();
        if (ads == nullptr) return;
        Log& log = ads->engine().log();
        if (error || ad == nullptr) {
          log.Error("Rewarded ad failed to load an ad with error : " +
                    (error ? error->ToString() : std::string("no advert")));
          return;
        }
        log.Info("Rewarded ad loaded with response : " + ad->ResponseInfo());
        // Loads overlap when shows come quickly; the last one answered is the one held.
        if (ads->rewardedAd) ads->rewardedAd->Destroy();
        ads->rewardedAd = std::move(ad);
      });
}

void AdsReward::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->CanShowAd()) {
    // The show is the SDK's from here: the reload below releases this advert, not its reward.
    rewardedAd->Show([self = Ref<AdsReward>(this)] {
      if (AdsReward* ads = self.get()) ads->UserEarnedReward();
    });
  }
  // Runs even when nothing could be shown, so a press after a failed load doubles as a retry.
  LoadRewardedAd();
}

void AdsReward::UserEarnedReward() {
  const Scene* scene = engine().ActiveScene();
  if (scene == nullptr) return;
  PlayerStore& store = engine().store();
  if (SameName(scene->Name(), "Win")) {
    // The advert collect: twice the prize on the balance read at the start, in place of
    // the plain collect, then on by the continue rule.
    WinController* win = wc.get();
    // Without the controller there is no prize to read, so this leaves before the balance is
    // touched.
    if (win == nullptr) return;
    // Summed in 64 bits and capped at the int maximum, so a large balance cannot wrap negative.
    // With 1000 at the start and a prize of 300, the stored balance becomes 1000 + 2 * 300 = 1600.
    const std::int64_t sum = static_cast<std::int64_t>(dollar) + 2LL * win->randomDollar;
    dollar = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
    store.Set(keys::dollar, dollar);
    if (auto* analytics = engine().Service<Analytics>())
      analytics->DesignEvent("AwardCollect-Ads", static_cast<float>(dollar));
    // Stage, map and level are read afresh for the continue rule, while fuel is still the value
    // from Start.
    currentmap = store.Get(keys::currentmap);
    stage = store.Get(keys::stage);
    currentLevel = store.Get(keys::currentLevel);
    win->ContinueWith(stage, fuel, currentLevel, currentmap);
    return;
  }
  if (!SameName(scene->Name(), "MENU")) {
    engine().LoadScene(scene->Name());
    return;
  }
  // The out-of-fuel panel is tested first, so it wins if both panels are visible. Fuel is read
  // again because other code, such as the daily gift, may have stored a new count since Start.
  if (Shown(noFuel)) {
    fuel = store.Get(keys::fuel) + 1;
    store.Set(keys::fuel, fuel);
    noFuel->SetActive(false);
    LoadRewardedAd();
  } else if (Shown(watchpanel)) {
    dollar = store.Get(keys::dollar);
    // The event carries the balance before the payout, unlike the reward scene's event, which
    // carries the new one.
    if (auto* analytics = engine().Service<Analytics>())
      analytics->DesignEvent("WatchToWin", static_cast<float>(dollar));
    dollar += kWatchDollars;
    store.Set(keys::dollar, dollar);
  } else {
    // With neither panel visible the advert pays for a wheel spin. Only the component's count is
    // set here, before the wheel turns; the stored count is not written.
    if (DailyReward* daily = dw.get()) daily->dailyspin = 1;
    if (WheelManager* wheel = wm.get()) wheel->Spin();
    LoadRewardedAd();
  }
}

}  // namespace tdk
