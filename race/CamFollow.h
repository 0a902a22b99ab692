#pragma once
// The floating race-position label over the player's car: follows the car, faces the
// camera, and keeps the ordinal suffix beside the number the standings write into it.

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class CamFollow : public Behaviour<CamFollow> {
 public:
  static constexpr std::string_view kTypeName = "CamFollow";
  static void Bind(Binder<CamFollow>& b);

  Ref<GameObject> lookat;  ///< what the label faces (the camera)
  Ref<GameObject> moveto;  ///< what the label follows (the player's car)
  float lookspeed = 40.f;  ///< degrees per second
  float movespeed = 35.f;  ///< share of the gap closed per second
  Ref<ui::Text> posChild;  ///< "st", "nd", "rd" or "th"

  /// Height of the label above the car, units.
  static constexpr float kHeight = 1.2f;
  /// The suffix is refreshed on frames whose count is a multiple of this.
  static constexpr int kSuffixEvery = 5;

  /// Moves `self` toward the point kHeight above `target`, closing `movespeed` × `dt` of the
  /// gap (all of it once that reaches 1).
  static void Approach(Transform& self, const GameObject& target, float movespeed, float dt);

  /// Takes the player's car and the camera; called by the race start once the car exists.
  void SelectCar();
  void LateUpdate() override;
};

}  // namespace tdk
