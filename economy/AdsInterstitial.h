#pragma once
// The full-screen advert of a race scene: loaded when the scene starts, shown once when
// the race ends (the race flow decides from which player level).

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/sdk/adverts.h"

namespace tdk {

class AdsInterstitial : public Behaviour<AdsInterstitial> {
 public:
  static constexpr std::string_view kTypeName = "AdsInterstitial";
  static void Bind(Binder<AdsInterstitial>& b);

  std::string _adUnitId;               ///< the interstitial unit, from the setting below
  std::shared_ptr<Ad> interstitialAd;  ///< the loaded advert, or none

  /// Setting that names the interstitial unit.
  static constexpr std::string_view kUnitSetting = "interstitialAdUnitId";

  void Start() override;
  /// Drops any held advert and asks for a new one; a failed load is silent.
  void LoadInterstitialAd();
  /// Shows the held advert if it can be shown; it is not reloaded.
  void ShowAd();
};

}  // namespace tdk
