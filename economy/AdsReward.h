#pragma once
// The rewarded advert: one kept loaded, and when the player has watched one to its end, the
// payout the offering screen promised: in the menu one fuel unit, 5000 dollars or a wheel
// spin; in the reward scene double the race prize; in other scenes a fresh start of the scene.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/sdk/adverts.h"

namespace tdk {

class DailyReward;
class WheelManager;
class WinController;

class AdsReward : public Behaviour<AdsReward> {
 public:
  static constexpr std::string_view kTypeName = "AdsReward";
  static void Bind(Binder<AdsReward>& b);

  std::string _adUnitId;           ///< the rewarded unit, from the setting below
  std::shared_ptr<Ad> rewardedAd;  ///< the loaded advert, or none
  int dollar = 0;                  ///< balance, read at start and updated by payouts
  Ref<WheelManager> wm;            ///< the prize wheel (menu)
  Ref<DailyReward> dw;             ///< the daily reward (menu)
  Ref<WinController> wc;           ///< the reward scene's controller ("Win")
  int fuel = 0;                    ///< fuel count, read at start
  Ref<GameObject> noFuel;          ///< the out-of-fuel panel (menu)
  Ref<GameObject> watchpanel;      ///< the watch-for-dollars panel (menu)
  int stage = 0;                   ///< copy of `stage`
  int currentmap = 0;              ///< copy of `currentmap`
  int currentLevel = 0;            ///< copy of `currentLevel`

  /// Setting that names the rewarded unit.
  static constexpr std::string_view kUnitSetting = "rewardedAdUnitId";
  /// What watching for dollars pays.
  static constexpr int kWatchDollars = 5000;

  void Start() override;
  /// Drops any held advert and loads a new one.
  void LoadRewardedAd();
  /// Shows the held advert when it can be shown, and loads the next one at once.
  void ShowRewardedAd();
  /// Pays a watched advert by the scene and the panel that offered it.
  void UserEarnedReward();
};

}  // namespace tdk
