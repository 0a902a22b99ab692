#pragma once
// A dollar pickup that lands somewhere else each race: within 7 units of its authored
// place along both ground axes.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class fxo_dollar_controller : public Behaviour<fxo_dollar_controller> {
 public:
  static constexpr std::string_view kTypeName = "fxo_dollar_controller";
  static void Bind(Binder<fxo_dollar_controller>& b);

  /// Largest shift along each ground axis, units.
  static constexpr float kSpread = 7.f;

  /// Shifts the pickup by (−a, 0, −b), a and b drawn from −7 to 7.
  void Start() override;
};

}  // namespace tdk
