#pragma once
// The full-screen advert of a race scene: loaded when the scene starts, shown once when
// the race ends (the race flow decides from which player level).

#include <string>
#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class AdsInterstitial : public Behaviour<AdsInterstitial> {
 public:
  static constexpr std::string_view kTypeName = "AdsInterstitial";
  static void Bind(Binder<AdsInterstitial>& b);

  std::string _adUnitId;        ///< the interstitial unit, from the setting below
  bool interstitialAd = false;  ///< an advert is held (asked for and not yet shown)

  /// Setting that names the interstitial unit.
  static constexpr std::string_view kUnitSetting = "interstitialAdUnitId";

  void Start() override;
  /// Drops any held advert and asks for a new one.
  void LoadInterstitialAd();
  /// Shows the held advert if the network has it ready; it is not reloaded.
  void ShowAd();
};

}  // namespace tdk
