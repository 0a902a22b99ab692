#include "content/arena_scene.h"

#include "content/assembly.h"
#include "content/race_scene.h"
#include "content/road.h"
#include "modes/ArenaController.h"
#include "modes/carTransformArena.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderer.h"
#include "platform/kit/kit.h"
#include "race/firstCamAnim.h"

namespace tdk {

namespace {
constexpr float kArenaSize = 600.f;  // metres across the ground
}

void BuildArenaScene(Scene& scene) {
  // Open ground, wide enough that the player never runs off it in a session: a solid slab the
  // cars stand on from y = 0.
  GameObject& ground = StaticBox(scene.CreateObject("Arena"), "Ground", {0.f, -0.5f, 0.f}, Quat{},
                                 {kArenaSize, 1.f, kArenaSize}, "arenaGround");
  ground.GetComponent<Renderer>()->material.color = {92, 96, 104, 255};

  GameObject& start = scene.CreateObject("PlayerTransform");
  start.transform().localPosition = {0.f, 0.f, -20.f};
  start.AddComponent<carTransformArena>();

  // The rig sinks toward the start during the countdown, then follows the car.
  GameObject& rig = scene.CreateObject("VHKCam");
  rig.SetTag("VHKCam");
  rig.transform().localPosition = {0.f, 14.f, -32.f};
  rig.AddComponent<Camera>();  // the chase camera opens its lens to the orientation
  rig.AddComponent<kit::ChaseCamera>().SetEnabled(false);
  rig.AddComponent<firstCamAnim>().SetEnabled(false);
  scene.CreateObject("Main Camera").SetTag("MainCamera");

  std::vector<GameObject*> cars;
  GameObject& vhk = BuildDrivingCanvas(scene, start, true, kArenaSize, &cars);
  if (!cars.empty()) SeatCarsOn(ground, *cars.front());
  vhk.SetActive(false);

  GameObject& arenaObject = scene.CreateObject("ArenaController");
  auto& arena = arenaObject.AddComponent<ArenaController>();

  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  ScreenCanvas(canvas);
  GameObject& countdown = UiChild(canvas, "Countdown", {0.f, 0.f}, {400.f, 400.f});
  UiText(countdown, "Text", {0.f, 0.f}, "3 2 1 GO");
  // The beeps sound each time the countdown shows.
  auto& beeps = countdown.AddComponent<AudioSource>();
  beeps.clip = "countdown";
  beeps.playOnAwake = true;
  countdown.SetActive(false);
  BuildPauseMenu(canvas, arena);

  Assign(arena, "VHK_Canvas", Value(&vhk));
  Assign(arena, "playerTransform", Value(&start));
  Assign(arena, "CountdownPanel", Value(&countdown));
}

}  // namespace tdk
