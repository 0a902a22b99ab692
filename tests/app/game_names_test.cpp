// The names the game gives the kit and the front end to find its objects by: every race scene
// holds what each of them names, so a renamed object, or a name changed in the record alone,
// fails here and not in a race that quietly lost its pedals or its pause button.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/ui.h"
#include "platform/kit/kit.h"
#include "state/keys.h"
#include "state/map_table.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class GameNamesInScenes : public GameWorld {
 protected:
  GameNamesInScenes() : GameWorld("game-names", 1) {}
};

TEST_F(GameNamesInScenes, EveryRaceHoldsWhatTheKitAndTheFrontEndFindByName) {
  Engine& engine = game_.engine;
  const kit::GameNames& names = kit::NamesOf(engine);
  for (const MapInfo& map : kMaps) {
    SCOPED_TRACE(std::string(map.scene));
    Career(map.index, 1);
    engine.LoadScene(std::string(map.scene));
    for (int i = 0; i < 30 * 15 && engine.FindWithTag(names.playerCarTag) == nullptr; ++i)
      game_.Step();

    GameObject* car = engine.FindWithTag(names.playerCarTag);
    ASSERT_NE(car, nullptr) << "the spawned car carries the player's tag";
    EXPECT_NE(car->GetComponent<kit::PlayerDriver>(), nullptr);
    const GameObject* plate = car->FindChild(names.plateChild);
    ASSERT_NE(plate, nullptr) << "the plate the front end letters";
    EXPECT_NE(plate->GetComponent<ui::Text>(), nullptr);
    int markers = 0;
    for (const auto& child : car->Children()) {
      if (!child->CompareTag(names.markerTag)) continue;
      ++markers;
      EXPECT_FALSE(child->ActiveSelf()) << "the player's own navigation marker is hidden";
    }
    EXPECT_EQ(markers, 1);

    const GameObject* rig = engine.FindWithTag(names.cameraRigTag);
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->GetComponent<kit::ChaseCamera>(), nullptr);
    EXPECT_NE(rig->GetComponent<Camera>(), nullptr) << "the world's view";

    for (const std::string* tag : {&names.gasPedalTag, &names.handbrakeTag}) {
      const GameObject* pedal = engine.FindWithTag(*tag);
      ASSERT_NE(pedal, nullptr) << *tag;
      EXPECT_NE(pedal->GetComponent<kit::TouchButton>(), nullptr) << *tag;
    }
    for (const std::string* path : {&names.pauseButton, &names.resumeButton}) {
      const GameObject* button = engine.FindByPath(*path, true);
      ASSERT_NE(button, nullptr) << *path;
      EXPECT_NE(button->GetComponent<ui::Button>(), nullptr) << *path;
    }

    const GameObject* route = engine.Find(names.routeContainer);
    ASSERT_NE(route, nullptr);
    int waypoints = 0;
    for (const auto& child : route->Children())
      if (kit::WaypointNumber(child->Name())) ++waypoints;
    EXPECT_GE(waypoints, 2) << "a route to drive";
  }
}

// Without the game's record the kit has no names: its settings stay as authored and nothing is
// stored under an empty key.
TEST_F(GameNamesInScenes, WithoutTheRecordTheKitStoresNoSetting) {
  Engine& engine = game_.engine;
  engine.SetService<kit::GameNames>(nullptr);
  Career(0, 1);
  game_.store->Set(keys::chosecontrol, 3);
  engine.LoadScene(std::string(kMaps[0].scene));
  Frames(3);
  auto* panel = engine.FindByPath("VHK_Canvas", true)->GetComponent<kit::ControlPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->controlScheme, 3) << "the stored scheme is not read under no name";
  panel->CheckGyro();
  EXPECT_EQ(panel->controlScheme, 1);
  EXPECT_FALSE(game_.store->HasKey(""));
  EXPECT_EQ(game_.store->Get(keys::chosecontrol), 3);
}

}  // namespace
}  // namespace tdk::test
