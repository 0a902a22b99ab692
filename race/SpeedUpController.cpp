/*
 * Pushes its car forward while it touches a speed-up pad. Both trigger callbacks lead to Push,
 * which checks the pad's tag, finds the car's body and picks the force by the car's own tag.
 */
#include "race/SpeedUpController.h"

#include "platform/engine/physics.h"
#include "state/tags.h"

namespace tdk {

void SpeedUpController::Bind(Binder<SpeedUpController>& b) {
  b.Field("speedefc", &SpeedUpController::speedefc);
}

void SpeedUpController::OnTriggerEnter(GameObject& other) { Push(other); }

void SpeedUpController::OnTriggerStay(GameObject& other) { Push(other); }

void SpeedUpController::Push(const GameObject& pad) {
  if (!pad.CompareTag(tags::speedup)) return;
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (body == nullptr) return;  // a car model without its body has nothing to push
  const bool player = gameObject().CompareTag(tags::PlayerCar);
  // The player's force is 12.5 times a rival's.
  body->AddForce(transform().Forward() * (player ? kPlayerForce : kRivalForce));
  if (ParticleSystem* effect = speedefc.get(); player && effect != nullptr) effect->Play();
}

}  // namespace tdk
