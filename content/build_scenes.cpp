#include "content/build_scenes.h"

#include "content/assembly.h"
#include "content/first_run_scenes.h"
#include "content/garage_scene.h"
#include "content/menu_scene.h"
#include "content/race_scene.h"

namespace tdk {

namespace {

// A titled screen; the menu and the reward scene grow from here.
void TitleScene(Scene& scene, const std::string& title) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  canvas.AddComponent<ui::Canvas>();
  UiText(canvas, "Title", {0.f, 400.f}, title);
}

}  // namespace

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
  scenes.Add("Win", [](Scene& s) { TitleScene(s, "Victory"); });
  return scenes;
}

}  // namespace tdk
