#include "content/build_scenes.h"

#include "content/assembly.h"
#include "content/race_scene.h"
#include "content/win_scene.h"

namespace tdk {

namespace {

// A titled screen; the menu grows from here.
void TitleScene(Scene& scene, const std::string& title) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  canvas.AddComponent<ui::Canvas>();
  UiText(canvas, "Title", {0.f, 400.f}, title);
}

}  // namespace

SceneRegistry BuildScenes() {
  SceneRegistry scenes;
  scenes.Add("MENU", [](Scene& s) { TitleScene(s, "Torque Duke"); });
  for (const RaceMap& map : RaceMaps()) {
    scenes.Add(map.scene, [&map](Scene& s) { BuildRaceScene(s, map); });
  }
  scenes.Add("Win", BuildWinScene);
  return scenes;
}

}  // namespace tdk
