/*
 * Finds a scene's button by path or by bound operation. The path is tried first; the operation
 * search walks hidden objects too and keeps the first unusable match as a fallback.
 */
#include "app/button_lookup.h"

namespace tdk {

ui::Button* FindBoundButton(const Engine& engine, std::string_view binding, std::string_view name) {
  ui::Button* usable = nullptr;
  ui::Button* hidden = nullptr;
  engine.ForEachObject(true, [&](GameObject& o) {
    auto* b = o.GetComponent<ui::Button>();
    if (b == nullptr || (!name.empty() && o.Name() != name)) return true;
    for (const ui::Binding& bind : b->onClick) {
      if (ui::BindingName(bind) != binding) continue;
      if (b->IsUsable()) {
        usable = b;
        return false;
      }
      if (hidden == nullptr) hidden = b;
    }
    return true;
  });
  return usable != nullptr ? usable : hidden;
}

ui::Button* FindButton(const Engine& engine, std::string_view name) {
  // An object at this path without a button does not end the search; `name` is then tried as an
  // operation.
  if (GameObject* o = engine.FindByPath(name, true))
    if (auto* b = o->GetComponent<ui::Button>()) return b;
  return FindBoundButton(engine, name);
}

}  // namespace tdk
