/*
 * Shows the widgets of the panel's current scheme and turns their state into a CarInput. Update
 * records the scheme in shown, and Read goes by shown rather than by the panel, so input always
 * matches the widgets last switched on.
 */
#include "platform/kit/driving_controls.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace tdk::kit {

void DrivingControls::Bind(Binder<DrivingControls>& b) {
  b.Field("panel", &DrivingControls::panel)
      .Field("schemes", &DrivingControls::schemes)
      .Field("left", &DrivingControls::left)
      .Field("right", &DrivingControls::right)
      .Field("wheel", &DrivingControls::wheel)
      .Field("stick", &DrivingControls::stick)
      .Field("brake", &DrivingControls::brake)
      .Field("shown", &DrivingControls::shown);
}

void DrivingControls::Update() {
  // Climbs from this object to the nearest ancestor with a panel. Until one is found the search
  // repeats each frame and scheme 0 is used.
  for (GameObject* o = &gameObject(); !panel && o != nullptr; o = o->Parent())
    panel = o->GetComponent<ControlPanel>();
  const int scheme = panel ? panel->controlScheme : 0;
  if (scheme == shown) return;
  shown = scheme;
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    if (GameObject* widgets = schemes[i].get()) widgets->SetActive(static_cast<int>(i) == scheme);
  }
}

CarInput DrivingControls::Read() const {
  CarInput in;
  auto held = [](const Ref<TouchButton>& button) {
    const TouchButton* b = button.get();
    return b != nullptr && b->pressed ? 1.f : 0.f;
  };
  switch (shown) {
    // Both buttons held give 1 - 1 = 0, which is straight ahead.
    case 0: in.steer = held(right) - held(left); break;
    case 1: in.steer = std::clamp(engine().input().GetAxis(kTiltAxis), -1.f, 1.f); break;
    case 2:
      if (const SteeringWheel* w = wheel.get()) in.steer = w->Steer();
      break;
    case 3:
      if (const Joystick* s = stick.get()) {
        in.steer = s->value.x;
        // One axis feeds two pedals: y = -0.6 gives throttle 0 and brake 0.6.
        in.throttle = std::max(s->value.y, 0.f);
        in.brake = std::max(-s->value.y, 0.f);
      }
      break;
    default: break;
  }
  // The stronger brake wins, so a held pedal gives 1 even with the stick at 0.6.
  in.brake = std::max(in.brake, held(brake));
  return in;
}

}  // namespace tdk::kit
