/*
 * Fills a registry with one builder per scene, each wrapped by Localized so that icons and
 * translated texts are added after the scene's own objects.
 */
#include "content/build_scenes.h"

#include "content/arena_scene.h"
#include "content/button_icons.h"
#include "content/first_run_scenes.h"
#include "content/garage_scene.h"
#include "content/localized_texts.h"
#include "content/menu_scene.h"
#include "content/race_scene.h"
#include "content/win_scene.h"

namespace tdk {

namespace {

// Each scene's buttons with their icons and its texts in the player's language once it is
// built.
SceneBuilder Localized(SceneBuilder build) {
  return [build = std::move(build)](Scene& scene) {
    // This has to run first: PutButtonIcons walks the finished tree and matches buttons by object
    // name.
    build(scene);
    PutButtonIcons(scene);
    LocalizeTexts(scene);
  };
}

}  // namespace

SceneRegistry BuildScenes() {
  SceneRegistry scenes;
  scenes.Add(kBootScene, Localized(BuildBootScene));
  scenes.Add("character", Localized(BuildCharacterScene));
  scenes.Add("tutorial", Localized(BuildTutorialScene));
  scenes.Add("MENU", Localized(BuildMenuScene));
  for (const RaceMap& map : RaceMaps()) {
    // The stored builder keeps a reference to the map, not a copy, so the list from RaceMaps()
    // must outlive the registry.
    scenes.Add(map.scene, Localized([&map](Scene& s) { BuildRaceScene(s, map); }));
  }
  scenes.Add("GARAGE", Localized(BuildGarageScene));
  scenes.Add("Win", Localized(BuildWinScene));
  scenes.Add("ARENA", Localized(BuildArenaScene));
  return scenes;
}

}  // namespace tdk
