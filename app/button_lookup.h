#pragma once
// Finding the button a request names, as the driver protocol and the screenshot's presses
// name them.

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace tdk {

/// The button bound to the operation `binding` ("menu.ContinueStage"), named `name` when one
/// is given: a usable one before a hidden one; nullptr when none is.
ui::Button* FindBoundButton(const Engine& engine, std::string_view binding,
                            std::string_view name = {});

/// The button at `name` as a path from a scene root ("Canvas/Home/Race", hidden ones too),
/// else the one bound to `name` as an operation; nullptr when neither is.
ui::Button* FindButton(const Engine& engine, std::string_view name);

}  // namespace tdk
