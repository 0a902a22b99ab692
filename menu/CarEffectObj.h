#pragma once
// A tap on the car in the menu switches its two effects on or off together.

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class CarEffectObj : public Behaviour<CarEffectObj> {
 public:
  static constexpr std::string_view kTypeName = "CarEffectObj";
  static void Bind(Binder<CarEffectObj>& b);

  Ref<ui::Toggle> ts;  ///< the two effect switches
  Ref<ui::Toggle> tf;  ///< ...
  int tint = 0;        ///< 1 while both are on

  /// A press on the object's collider.
  void OnMouseDown() override;
};

}  // namespace tdk
