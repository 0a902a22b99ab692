#pragma once
// A finger that went down on an on-screen control, followed until it lifts: what the pedals,
// the steering wheel and the stick share.

#include "platform/engine/input.h"

namespace tdk {
class Engine;
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace tdk

namespace tdk::kit {

class Finger {
 public:
  /// Follows this frame's touches: lets go when the held finger lifts and, when free, takes a
  /// touch that begins on `widget` or on something drawn on it. Returns the held touch,
  /// nullptr when none.
  const Touch* Follow(Engine& engine, const GameObject& widget);
  /// Lets go.
  void Release() { id_ = -1; }

 private:
  int id_ = -1;
};

/// Where a screen point lies from the centre of `widget`, in its canvas's units (y up).
Vec2 FromCentre(Engine& engine, const ui::RectTransform& widget, Vec2 screenPoint);

}  // namespace tdk::kit
