/*
 * Gives whatever hits this object half a turn, provided this object has the "Player" tag and the
 * collision names its other side.
 */
#include "race/aiCarFailRotate.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "state/tags.h"

namespace tdk {

void aiCarFailRotate::Bind(Binder<aiCarFailRotate>& b) { (void)b; }

void aiCarFailRotate::OnCollisionEnter(const Collision& collision) {
  if (!gameObject().CompareTag(tags::Player) || collision.other == nullptr) return;
  collision.other->transform().Rotate({0.f, 180.f, 0.f});
  engine().log().Info("tersss");
}

}  // namespace tdk
