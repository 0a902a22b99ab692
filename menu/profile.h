#pragma once
// The player's balance on the menu: money, fuel and level, refreshed every fifth frame, with
// three test controls that hand out money and move the fuel.

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class profile : public Behaviour<profile> {
 public:
  static constexpr std::string_view kTypeName = "profile";
  static void Bind(Binder<profile>& b);

  int dollar = 0;                   ///< copy of the stored `dollar`
  Ref<ui::Text> dollarText;         ///< money, with thousands separators
  int currentLevel = 0;             ///< copy of the stored `currentLevel`
  Ref<ui::Text> levelText;          ///< level number
  int fuel = 0;                     ///< copy of the stored `fuel`
  Ref<ui::Text> fuelText;           ///< fuel units
  Ref<ui::Text> profileDollarText;  ///< money in plain digits; optional

  /// Money one press of the test control hands out.
  static constexpr int kFakeDollars = 10000;

  void Start() override;
  void Update() override;
  /// Test control: 10000 dollars more.
  void FakeDollar();
  /// Test control: one fuel unit more.
  void FakeFuel();
  /// Test control: one fuel unit less (the level itself stays).
  void FakeLevel();

 private:
  void Refresh();
};

}  // namespace tdk
