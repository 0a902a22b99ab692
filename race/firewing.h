#pragma once
// A flying object at the finish: the first car to touch it is followed, hovering above it,
// until another car touches it.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class firewing : public Behaviour<firewing> {
 public:
  static constexpr std::string_view kTypeName = "firewing";
  static void Bind(Binder<firewing>& b);

  Ref<GameObject> moveto;  ///< the object followed; none until something touches it
  float movespeed = 35.f;  ///< share of the gap closed per second

  /// Only an object tagged "finishObjCar" takes up what touches it.
  void OnTriggerEnter(GameObject& other) override;
  void Update() override;
};

}  // namespace tdk
