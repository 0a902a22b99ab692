#pragma once
// The prize wheel panel: a spin is free while a daily spin is left, otherwise it asks for a
// rewarded advert; the stop segment pays its dollar prize.

#include <array>
#include <string_view>

#include "economy/SpinWheel.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class AdsReward;
class DailyReward;

class WheelManager : public Behaviour<WheelManager> {
 public:
  static constexpr std::string_view kTypeName = "WheelManager";
  static void Bind(Binder<WheelManager>& b);

  SpinWheel wheel{8};          ///< the motion model
  int dollar = 0;              ///< balance as last read or paid
  Ref<ui::Text> text;          ///< shows the balance
  Ref<GameObject> go;          ///< the wheel panel
  Ref<GameObject> win;         ///< the prize panel
  Ref<ui::Text> winT;          ///< the prize text on `win`
  Ref<DailyReward> dr;         ///< the daily reward (free spins)
  Ref<ui::Button> spinButton;  ///< the spin button
  Ref<AdsReward> ads;          ///< the rewarded advert (paid spins)

  /// One row of the prize table.
  struct Prize {
    int dollars;            ///< added to the balance
    std::string_view text;  ///< shown in `winT`
  };
  /// The prize of each stop segment, segment 1 first.
  static constexpr std::array<Prize, 8> kPrizes{{{400, "$400"},
                                                 {10000, "$10.000"},
                                                 {800, "$800"},
                                                 {500, "$500"},
                                                 {1000, "$1.000"},
                                                 {2500, "$2.500"},
                                                 {200, "$200"},
                                                 {5000, "$5.000"}}};

  void Start() override;
  void OnDisable() override;

  void Spin();
  void UpdateText();
  void OkWin();
  void ok();
  /// Pays the prize of a stop segment.
  void WheelReward(int segment);

 private:
  Routine Run();
  bool spinning_ = false;  // a run is turning the wheel
};

}  // namespace tdk
