/*
 * Builds popups in layers: a closable panel is a titled one plus a button wired to hide it, and an
 * open button is the counterpart that shows a panel.
 */
#include "content/panel_parts.h"

#include "content/assembly.h"
#include "platform/engine/ui.h"

namespace tdk {

GameObject& TitledPanel(GameObject& parent, std::string name, std::string title) {
  GameObject& panel = Popup(parent, std::move(name), {680.f, 900.f});
  UiText(panel, "Title", {0.f, 380.f}, std::move(title));
  return panel;
}

GameObject& ClosablePanel(GameObject& parent, std::string name, std::string title) {
  GameObject& panel = TitledPanel(parent, std::move(name), std::move(title));
  ClickShows(UiButton(panel, "Close", kCloseAt), panel, false);
  return panel;
}

// The panel must already exist; the result is the button's object, not the panel.
GameObject& OpenButton(GameObject& parent, std::string name, Vec2 at, GameObject& panel) {
  ui::Button& button = UiButton(parent, std::move(name), at);
  ClickShows(button, panel, true);
  return button.gameObject();
}

}  // namespace tdk
