/*
 * Keeps at most one full-screen advert ready, and shows it only on request. Start reads the unit,
 * initializes the advert service and lets its callback start the first load; the load's answer
 * fills interstitialAd, which ShowAd reads later. Without an advert service nothing is held, and
 * ShowAd does nothing.
 */
#include "economy/AdsInterstitial.h"

#include "economy/ad_settings.h"
#include "platform/engine/engine.h"

namespace tdk {

void AdsInterstitial::Bind(Binder<AdsInterstitial>& b) {
  b.Field("_adUnitId", &AdsInterstitial::_adUnitId)
      .Field("interstitialAd", &AdsInterstitial::interstitialAd)
      .Method("LoadInterstitialAd", &AdsInterstitial::LoadInterstitialAd)
      .Method("ShowAd", &AdsInterstitial::ShowAd);
}

void AdsInterstitial::Start() {
  // An empty setting leaves the bound unit in place; this runs before Initialize because the
  // callback's load reads _adUnitId.
  if (std::string unit = AdUnitSetting(engine(), kUnitSetting); !unit.empty()) _adUnitId = unit;
  Adverts* adverts = engine().Service<Adverts>();
  if (adverts == nullptr) return;
  // The network may answer after this scene is gone; the handle then reads null.
  adverts->Initialize([self = Ref<AdsInterstitial>(this)] {
    if (AdsInterstitial* ads = self.get()) ads->LoadInterstitialAd();
  });
}

void AdsInterstitial::LoadInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd.reset();
  Adverts* adverts = engine().Service<Adverts>();
  if (adverts == nullptr) return;
  adverts->LoadInterstitial(
      _adUnitId, KeywordRequest(engine()),
      [self = Ref<AdsInterstitial>(this)](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
        AdsInterstitial* ads = self.get();
        if (ads == nullptr || error || ad == nullptr) return;
        // Two loads may overlap, so an earlier answer can already be held.
        if (ads->interstitialAd) ads->interstitialAd->Destroy();
        ads->interstitialAd = std::move(ad);
      });
}

void AdsInterstitial::ShowAd() {
  if (interstitialAd && interstitialAd->CanShowAd()) interstitialAd->Show(nullptr);
}

}  // namespace tdk
