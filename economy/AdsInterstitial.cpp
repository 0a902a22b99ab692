#include "economy/AdsInterstitial.h"

#include "platform/engine/engine.h"
#include "platform/engine/settings.h"
#include "platform/sdk/adverts.h"

namespace tdk {

void AdsInterstitial::Bind(Binder<AdsInterstitial>& b) {
  b.Field("_adUnitId", &AdsInterstitial::_adUnitId)
      .Field("interstitialAd", &AdsInterstitial::interstitialAd)
      .Method("LoadInterstitialAd", &AdsInterstitial::LoadInterstitialAd)
      .Method("ShowAd", &AdsInterstitial::ShowAd);
}

void AdsInterstitial::Start() {
  if (const Settings* settings = engine().services().settings) {
    if (auto unit = settings->Get(kUnitSetting)) _adUnitId = *unit;
  }
  Adverts* adverts = engine().Service<Adverts>();
  if (adverts == nullptr) return;
  // The network may answer after this scene is gone; the handle then reads null.
  adverts->Initialize([self = Ref<AdsInterstitial>(this)] {
    if (AdsInterstitial* ads = self.get()) ads->LoadInterstitialAd();
  });
}

void AdsInterstitial::LoadInterstitialAd() {
  Adverts* adverts = engine().Service<Adverts>();
  interstitialAd = false;
  if (adverts == nullptr) return;
  adverts->LoadInterstitial(_adUnitId);
  interstitialAd = true;
}

void AdsInterstitial::ShowAd() {
  Adverts* adverts = engine().Service<Adverts>();
  if (!interstitialAd || adverts == nullptr || !adverts->IsInterstitialReady()) return;
  if (adverts->ShowInterstitial()) interstitialAd = false;
}

}  // namespace tdk
