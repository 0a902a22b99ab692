/*
 * Reads the themes at once but each road only when the returned source is called with its file
 * name.
 */
#include "app/window/scene_art.h"

#include "content/track.h"

namespace tdk {

std::optional<render::ThemeBook> LoadThemes(Log& log) {
  std::string error;
  auto themes = render::ThemeBook::Load(
      std::filesystem::path(TDK_CONTENT_DIR) / "data" / "themes.json", error);
  if (!themes) log.Error("Themes: " + error);
  return themes;
}

// The source keeps a reference to `log`, so the log must outlive it; a track that fails to load
// gives nullopt.
render::RoadSource SceneRoads(Log& log) {
  return [&log](const std::string& file) -> std::optional<render::RoadLine> {
    const auto track = LoadTrack(TrackFolder() / file, log);
    if (!track) return std::nullopt;
    return render::RoadLine{track->points, track->width, track->circuit};
  };
}

}  // namespace tdk
