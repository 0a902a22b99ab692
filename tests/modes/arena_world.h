#pragma once
// A small arena scene for the arena's controller: the tagged camera rig, the driving canvas
// with a few car templates, the start marker and the countdown. Each part can be left out,
// so a test shows how the arena copes with a scene that lacks it.

#include <string>

#include "../support/headless_world.h"
#include "modes/ArenaController.h"
#include "platform/kit/kit.h"
#include "race/firstCamAnim.h"

namespace tdk::test::arena {

/// What the next arena scene carries.
struct ArenaSetup {
  bool rig = true;
  bool canvas = true;
  bool marker = true;
  bool countdown = true;
  int cars = 3;  ///< car templates on the spawner
};

class ArenaWorld : public HeadlessWorld {
 protected:
  ArenaWorld() : HeadlessWorld("arena") {
    scenes.Add("ARENA", [this](Scene& s) { Build(s); });
    scenes.Add("MENU", [](Scene& s) { s.CreateObject("Menu"); });
  }

  ArenaController& Controller() const { return *Object("Arena").GetComponent<ArenaController>(); }
  GameObject* Player() const { return engine->FindWithTag("PlayerCar"); }
  const std::vector<int>& Vibrations() const { return engine->application().Vibrations(); }
  /// Runs frames until the player's car is in (at most `limit`); the frames it took.
  int RunToSpawn(int limit = 400) {
    int frames = 0;
    while (Player() == nullptr && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  ArenaSetup setup;
  static constexpr Vec3 kMarker{12.f, 0.f, -30.f};

 private:
  void Build(Scene& s) {
    if (setup.rig) {
      GameObject& rig = s.CreateObject("VHKCam");
      rig.SetTag("VHKCam");
      rig.transform().localPosition = {0.f, 14.f, 0.f};
      rig.AddComponent<kit::ChaseCamera>().SetEnabled(false);
      rig.AddComponent<firstCamAnim>().SetEnabled(false);
    }
    GameObject* marker = nullptr;
    if (setup.marker) {
      marker = &s.CreateObject("Start");
      marker->transform().localPosition = kMarker;
    }
    GameObject* canvas = nullptr;
    if (setup.canvas) {
      canvas = &s.CreateObject("VHK_Canvas");
      GameObject& garage = canvas->CreateChild("Garage");
      auto& spawner = canvas->AddComponent<kit::CarSpawner>();
      for (int i = 0; i < setup.cars; ++i) {
        GameObject& car = garage.CreateChild("Car " + std::to_string(i));
        car.AddComponent<kit::Vehicle>();
        car.AddComponent<kit::AiDriver>();
        car.CreateChild("Blip A").SetTag("BlipperCar");
        car.CreateChild("Blip B").SetTag("BlipperCar");
        car.CreateChild("Plate").SetTag("Plate");
        spawner.vehicles.emplace_back(&car);
      }
      garage.SetActive(false);
      spawner.spawnPoint = marker;
      canvas->SetActive(false);
    }
    GameObject* countdown = nullptr;
    if (setup.countdown) {
      countdown = &s.CreateObject("Countdown");
      countdown->SetActive(false);
    }
    auto& arena = s.CreateObject("Arena").AddComponent<ArenaController>();
    arena.VHK_Canvas = canvas;
    arena.playerTransform = marker;
    arena.CountdownPanel = countdown;
  }
};

}  // namespace tdk::test::arena
