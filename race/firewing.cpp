/*
 * Steers its object toward whatever last entered its trigger, provided this object itself carries
 * the finishObjCar tag. Each frame the held target goes to CamFollow::Approach, and without a
 * target the object stays put.
 */
#include "race/firewing.h"

#include "platform/engine/engine.h"
#include "race/CamFollow.h"
#include "state/tags.h"

namespace tdk {

void firewing::Bind(Binder<firewing>& b) {
  b.Field("moveto", &firewing::moveto).Field("movespeed", &firewing::movespeed);
}

void firewing::OnTriggerEnter(GameObject& other) {
  if (gameObject().CompareTag(tags::finishObjCar)) moveto = &other;
}

void firewing::Update() {
  if (GameObject* target = moveto.get())
    CamFollow::Approach(transform(), *target, movespeed, engine().time().deltaTime());
}

}  // namespace tdk
