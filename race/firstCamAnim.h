#pragma once
// The intro camera's slow sink during the start countdown.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class firstCamAnim : public Behaviour<firstCamAnim> {
 public:
  static constexpr std::string_view kTypeName = "firstCamAnim";
  static void Bind(Binder<firstCamAnim>& b);

  /// Units per second along the object's own downward axis.
  static constexpr float kSinkSpeed = 0.8f;

  void Update() override;
};

}  // namespace tdk
