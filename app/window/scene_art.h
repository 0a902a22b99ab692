#pragma once
// What the world pass draws besides the scenes' objects, read from the content: the maps'
// themes and their roads. Shared by the window and the page.

#include <optional>

#include "platform/engine/log.h"
#include "platform/render/theme.h"
#include "platform/render/world_renderer.h"

namespace tdk {

/// The content's themes file; nullopt (and a log line) when it cannot be read.
std::optional<render::ThemeBook> LoadThemes(Log& log);
/// The roads of the themes, read from the track files of the content.
render::RoadSource SceneRoads(Log& log);

}  // namespace tdk
