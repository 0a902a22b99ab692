#pragma once
// Pieces the menu's panels share: a hidden panel with a title and a close button, and a
// button that shows a panel.

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace tdk {

/// A hidden popup named `name` under `parent`, with `title` at its top.
GameObject& TitledPanel(GameObject& parent, std::string name, std::string title);
/// A titled panel with a "Close" button that hides it.
GameObject& ClosablePanel(GameObject& parent, std::string name, std::string title);
/// Where a panel's close button sits.
inline constexpr Vec2 kCloseAt{0.f, -380.f};
/// A button named `name` that shows `panel`.
GameObject& OpenButton(GameObject& parent, std::string name, Vec2 at, GameObject& panel);

}  // namespace tdk
