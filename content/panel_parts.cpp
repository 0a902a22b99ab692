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
  ClickShows(UiButton(panel, "Close", kCloseAt), panel, false);
  return panel;
}

GameObject& OpenButton(GameObject& parent, std::string name, Vec2 at, GameObject& panel) {
  ui::Button& button = UiButton(parent, std::move(name), at);
  ClickShows(button, panel, true);
  return button.gameObject();
}

}  // namespace tdk
