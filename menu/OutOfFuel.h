#pragma once
// The fuel purchase panel: 10000 dollars buy one fuel unit in the menu, or a restart of the
// race whose restart found the tank empty.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class OutOfFuel : public Behaviour<OutOfFuel> {
 public:
  static constexpr std::string_view kTypeName = "OutOfFuel";
  static void Bind(Binder<OutOfFuel>& b);

  int dollar = 0;  ///< copy of the stored `dollar`
  int fuel = 0;    ///< copy of the stored `fuel`

  /// Price of one purchase, dollars.
  static constexpr int kPrice = 10000;

  void Start() override;
  /// Buys fuel (in the menu) or a restart (in a race) when the money is there.
  void FuelBuy();

 private:
  bool reloading_ = false;  // a bought restart's scene load is pending
};

}  // namespace tdk
