#pragma once
// On every car: a speed-up pad pushes the car forward for each physics step it is on the
// pad, the player's car much harder than the rivals, with its effect.

#include <string_view>

#include "platform/engine/particle_system.h"
#include "platform/engine/reflection.h"

namespace tdk {

class SpeedUpController : public Behaviour<SpeedUpController> {
 public:
  static constexpr std::string_view kTypeName = "SpeedUpController";
  static void Bind(Binder<SpeedUpController>& b);

  Ref<ParticleSystem> speedefc;  ///< played on the player's car while pushed; may be absent

  /// Push on the player's car ("PlayerCar") per physics step, newtons.
  static constexpr float kPlayerForce = 150000.f;
  /// Push on any other car per physics step, newtons.
  static constexpr float kRivalForce = 12000.f;

  // The first step on a pad reports Enter, the later ones Stay: each pushes.
  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerStay(GameObject& other) override;

 private:
  void Push(const GameObject& pad);
};

}  // namespace tdk
