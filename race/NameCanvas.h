#pragma once
// The name board above a car: hidden on the grid, shown when the race starts. In the
// garage's showroom the car must stand still, so its AI driver goes.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class NameCanvas : public Behaviour<NameCanvas> {
 public:
  static constexpr std::string_view kTypeName = "NameCanvas";
  static void Bind(Binder<NameCanvas>& b);

  Ref<GameObject> cnv;  ///< the name board
  Ref<GameObject> fns;  ///< hidden when the race starts

  void Start() override;
  /// Shows the name board; called by the race start.
  void NameCanvasAI();
};

}  // namespace tdk
