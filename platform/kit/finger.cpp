/*
 * Binds one finger to one on-screen control and converts screen points to offsets from a widget's
 * centre. Follow must run every frame, since a touch can only be claimed in the frame it begins.
 */
#include "platform/kit/finger.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace tdk::kit {

const Touch* Finger::Follow(Engine& engine, const GameObject& widget) {
  const std::vector<Touch>& touches = engine.input().Touches();
  for (const Touch& touch : touches) {
    if (touch.fingerId != id_) continue;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) break;
    return &touch;
  }
  // Reached when the held finger lifted, is no longer listed, or none was held; a new touch may be
  // taken in this same frame.
  id_ = -1;
  for (const Touch& touch : touches) {
    if (touch.phase != TouchPhase::Began) continue;
    // Any finger will do, so the other hand can work another control meanwhile.
    for (const GameObject* hit = engine.ui().Raycast(engine, touch.position); hit != nullptr;
         hit = hit->Parent()) {
      if (hit != &widget) continue;
      id_ = touch.fingerId;
      return &touch;
    }
  }
  return nullptr;
}

Vec2 FromCentre(Engine& engine, const ui::RectTransform& widget, Vec2 screenPoint) {
  const ui::Canvas* canvas = ui::CanvasOf(widget.gameObject());
  // A widget outside any canvas reads as a zero offset.
  if (canvas == nullptr) return {};
  const Vec2 p =
      ui::ScreenToCanvas(*canvas, screenPoint, engine.screen().width, engine.screen().height);
  return p - widget.CanvasCenter();
}

}  // namespace tdk::kit
