#include "content/build_scenes.h"

#include "content/arena_scene.h"
#include "content/first_run_scenes.h"
#include "content/garage_scene.h"
#include "content/menu_scene.h"
#include "content/race_scene.h"
#include "content/win_scene.h"

namespace tdk {

SceneRegistry BuildScenes() {
  SceneRegistry scenes;
  scenes.Add(kBootScene, BuildBootScene);
  scenes.Add("character", BuildCharacterScene);
  scenes.Add("tutorial", BuildTutorialScene);
  scenes.Add("MENU", BuildMenuScene);
  for (const RaceMap& map : RaceMaps()) {
    scenes.Add(map.scene, [&map](Scene& s) { BuildRaceScene(s, map); });
  }
  scenes.Add("GARAGE", BuildGarageScene);
  scenes.Add("Win", BuildWinScene);
  scenes.Add("ARENA", BuildArenaScene);
  return scenes;
}

}  // namespace tdk
