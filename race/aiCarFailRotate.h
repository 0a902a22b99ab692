#pragma once
// A turn-back wall: a car that runs into it is turned round to face the way it came.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class aiCarFailRotate : public Behaviour<aiCarFailRotate> {
 public:
  static constexpr std::string_view kTypeName = "aiCarFailRotate";
  static void Bind(Binder<aiCarFailRotate>& b);

  /// On an object tagged "Player", turns the other side 180 degrees about its own up axis
  /// and logs "tersss"; elsewhere it does nothing.
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace tdk
