#pragma once
// The desktop keys, on screen through the first race of a career only.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class KeysHint : public Behaviour<KeysHint> {
 public:
  static constexpr std::string_view kTypeName = "KeysHint";
  static void Bind(Binder<KeysHint>& b);

  int lastStage = 1;  ///< the hint shows on stages up to this one

  /// Hides its object on a later stage.
  void Start() override;
};

}  // namespace tdk
