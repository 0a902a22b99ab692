#include "content/panel_parts.h"

#include "content/assembly.h"
#include "platform/engine/ui.h"

namespace tdk {

GameObject& TitledPanel(GameObject& parent, std::string name, std::string title) {
  GameObject& panel = UiChild(parent, std::move(name), {0.f, 0.f}, {680.f, 900.f});
  panel.AddComponent<ui::Image>().color = {20, 24, 40, 255};
  UiText(panel, "Title", {0.f, 380.f}, std::move(title));
  panel.SetActive(false);
  return panel;
}

GameObject& ClosablePanel(GameObject& parent, std::string name, std::string title) {
  GameObject& panel = TitledPanel(parent, std::move(name), std::move(title));
  auto& hide = panel.AddComponent<ui::ActiveSwitch>();
  UiButton(panel, "Close", kCloseAt, hide, "SetActive", Value(false));
  return panel;
}

GameObject& OpenButton(GameObject& parent, std::string name, Vec2 at, GameObject& panel) {
  GameObject& holder = UiChild(parent, name + "Switch", {0.f, 0.f}, {0.f, 0.f});
  auto& show = holder.AddComponent<ui::ActiveSwitch>();
  Assign(show, "target", Value(&panel));
  return UiButton(parent, std::move(name), at, show, "SetActive", Value(true)).gameObject();
}

}  // namespace tdk
