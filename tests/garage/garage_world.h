#pragma once
// The "GARAGE" scene as the build assembles it, over a player store and a data folder in a
// temporary folder; the menu is an empty stand-in, so leaving shows up as the scene loaded.

#include <optional>
#include <string>
#include <vector>

#include "content/car_catalogue.h"
#include "content/garage_scene.h"
#include "garage/carsMaterials.h"
#include "garage/garage.h"
#include "platform/engine/json.h"
#include "platform/kit/showroom.h"
#include "state/AllSaveData.h"
#include "tests/support/headless_world.h"

namespace tdk::test {

class GarageWorld : public HeadlessWorld {
 protected:
  GarageWorld() : HeadlessWorld("garage") {
    Codec<std::vector<garageInfo>>::FromValue(CarCatalogue(log), catalogue);
    scenes.Add("MENU", [](Scene& s) { s.CreateObject("Menu"); });
    scenes.Add("GARAGE", BuildGarageScene);
  }

  /// A new run of the game that opens the garage as the menu does, up to its first frame.
  void Open() {
    CreateEngine();
    Visit();
  }
  /// Opens the garage again in this run.
  void Visit() {
    ASSERT_TRUE(engine->LoadScene("garage"));
    Frames(2);
    ASSERT_EQ(SceneName(), "GARAGE");
  }
  garage& Garage() const { return Get<garage>("Garage"); }
  kit::Showroom& Showroom() const { return Get<kit::Showroom>("Showroom"); }
  /// Steps to car `index` with the right button, as a player would.
  void Browse(int index) {
    while (Garage().icar != index) Press("Canvas/Right");
  }
  /// Ownership of catalogue car `index` in the save file; nullopt when it is not there.
  std::optional<int> Saved(std::size_t index) const {
    const auto text = files.Read(AllSaveData::kFileName);
    const auto json = text ? ParseJson(*text) : std::nullopt;
    if (!json) return std::nullopt;
    for (const Json& e : json->at("carDatas"))
      if (e.at("carNumber") == catalogue[index].carNumber) return e.at("buyCar").get<int>();
    return std::nullopt;
  }

  std::vector<garageInfo> catalogue;  // as authored
};

}  // namespace tdk::test
