#pragma once
// Marks the arena's start place for the scene author; it carries no state and does nothing.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class carTransformArena : public Behaviour<carTransformArena> {
 public:
  static constexpr std::string_view kTypeName = "carTransformArena";
  static void Bind(Binder<carTransformArena>& b);
};

}  // namespace tdk
