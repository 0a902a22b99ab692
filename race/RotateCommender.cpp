/*
 * Spins its object a little each physics step and adds the turn of a finger drag. The idle spin
 * comes first, so it goes on during a drag.
 */
#include "race/RotateCommender.h"

#include "platform/engine/engine.h"

namespace tdk {

void RotateCommender::Bind(Binder<RotateCommender>& b) {
  b.Field("touch", &RotateCommender::touch)
      .Field("touchPosition", &RotateCommender::touchPosition)
      .Field("rotationY", &RotateCommender::rotationY)
      .Field("rotateSpeedModifier", &RotateCommender::rotateSpeedModifier)
      .Method("ClickedOnUi", &RotateCommender::ClickedOnUi);
}

bool RotateCommender::ClickedOnUi() { return engine().ui().FirstTouchOffInterface(engine()); }

void RotateCommender::FixedUpdate() {
  Transform& self = transform();
  self.Rotate({0.f, kSpinPerStep, 0.f});
  const Input& input = engine().input();
  // The count is tested first because front() needs a touch in the list.
  if (input.TouchCount() == 0 || !ClickedOnUi()) return;
  touch = input.Touches().front();
  if (touch.phase != TouchPhase::Moved) return;
  // A drag of 10 pixels to the right at 0.3 gives -3 degrees.
  rotationY = Quat::AngleAxis(-(touch.deltaPosition.x * rotateSpeedModifier), {0.f, 1.f, 0.f});
  // The turn multiplies from the left, which applies it about the world's axis, not the object's.
  self.SetRotation(rotationY * self.Rotation());
}

}  // namespace tdk
