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
#include "state/tags.h"

namespace tdk {

namespace {
constexpr float kArenaSize = 600.f;  // metres across the ground
constexpr float kFenceHalf = 80.f;   // metres from the middle to the barriers round the yard
constexpr float kBarrierHeight = 1.2f, kBarrierThickness = 0.8f;

// Barriers round a square yard, with stands looking over each side from behind them.
void BuildYard(GameObject& arena) {
  GameObject& fence = arena.CreateChild("Barriers");
  GameObject& stands = arena.CreateChild("Stands");
  for (int side = 0; side < 4; ++side) {
    const Quat turn = Quat::AngleAxis(90.f * static_cast<float>(side), {0.f, 1.f, 0.f});
    const Vec3 out = turn * Vec3{0.f, 0.f, 1.f};
    GameObject& wall = StaticBox(
        fence, "Barrier " + std::to_string(side),
        out * kFenceHalf + Vec3{0.f, kBarrierHeight * 0.5f, 0.f}, turn,
        {2.f * kFenceHalf + kBarrierThickness, kBarrierHeight, kBarrierThickness}, "barrier");
    Show(wall, VisualShape::Box, VisualMaterial::Barrier).size =
        wall.GetComponent<BoxCollider>()->size;
    GameObject& stand = stands.CreateChild("Stand " + std::to_string(side));
    stand.transform().localPosition = out * (kFenceHalf + 14.f) + Vec3{0.f, 5.f, 0.f};
    stand.transform().localRotation = turn;
    Show(stand, VisualShape::Stands).size = {120.f, 10.f, 18.f};
  }
}
}  // namespace

void BuildArenaScene(Scene& scene) {
  // Open ground, wide enough that the player never runs off it in a session: a solid slab the
  // cars stand on from y = 0.
  GameObject& arenaRoot = scene.CreateObject("Arena");
  GameObject& ground = StaticBox(arenaRoot, "Ground", {0.f, -0.5f, 0.f}, Quat{},
                                 {kArenaSize, 1.f, kArenaSize}, "arenaGround");
  ground.GetComponent<Renderer>()->material.color = {92, 96, 104, 255};
  BuildYard(arenaRoot);  // the ground itself is the scenery's, level with the resting wheels

  GameObject& start = scene.CreateObject("PlayerTransform");
  start.transform().localPosition = {0.f, 0.f, -20.f};
  start.AddComponent<carTransformArena>();

  // The rig sinks toward the start during the countdown, then follows the car.
  GameObject& rig = scene.CreateObject("VHKCam");
  rig.SetTag(tags::VHKCam);
  rig.transform().localPosition = {0.f, 14.f, -32.f};
  rig.AddComponent<Camera>();  // the chase camera opens its lens to the orientation
  rig.AddComponent<kit::ChaseCamera>().SetEnabled(false);
  rig.AddComponent<firstCamAnim>().SetEnabled(false);
  scene.CreateObject("Main Camera").SetTag(tags::MainCamera);

  std::vector<GameObject*> cars;
  GameObject& vhk = BuildDrivingCanvas(scene, start, true, kArenaSize, &cars);
  if (!cars.empty()) SeatCarsOn(ground, *cars.front());
  vhk.SetActive(false);

  GameObject& arenaObject = scene.CreateObject("ArenaController");
  auto& arena = arenaObject.AddComponent<ArenaController>();

  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(GameObject::kUiLayer);
  ScreenCanvas(canvas);
  GameObject& countdown = BuildCountdown(canvas, ArenaController::kCountdown);
  BuildPauseMenu(canvas, arena);

  Assign(arena, "VHK_Canvas", Value(&vhk));
  Assign(arena, "playerTransform", Value(&start));
  Assign(arena, "CountdownPanel", Value(&countdown));
}

}  // namespace tdk
