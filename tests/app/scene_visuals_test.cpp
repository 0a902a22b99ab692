// What the built scenes put in view: a visual on each thing a player should see, none on the
// colliders, triggers and helpers, and cars shaped by their catalogue class.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/build_scenes.h"
#include "content/car_catalogue.h"
#include "content/race_scene.h"
#include "platform/engine/visual.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

class SceneVisuals : public HeadlessWorld {
 protected:
  SceneVisuals() : HeadlessWorld("visuals") {
    settings =
        Settings::Load(std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json", log);
    scenes = BuildScenes();
  }
  const Visual* Look(std::string_view path) const { return Object(path).GetComponent<Visual>(); }
};

TEST_F(SceneVisuals, ARaceShowsItsCarsArchAndPropsButNoneOfItsVolumes) {
  for (const RaceMap& map : RaceMaps()) {
    SCOPED_TRACE(map.scene);
    Start(map.scene, 2);
    // The checkpoints, the plane's volume and the road's solids (the scenery draws the road)
    // are never seen; the pickups and pads that a driver aims for are.
    int hidden = 0, shown = 0;
    engine->ForEachObject(true, [&](GameObject& o) {
      const std::string parent = o.Parent() != nullptr ? o.Parent()->Name() : "";
      const bool helper = parent == "Waypoints Container" || parent == "Road" ||
                          parent == "Barriers" || o.Name() == "Plane";
      const bool aim = parent == "Pickups" || o.Tag() == "speedup";
      EXPECT_TRUE(!helper || o.GetComponent<Visual>() == nullptr) << o.Path();
      EXPECT_TRUE(!aim || o.GetComponent<Visual>() != nullptr) << o.Path();
      hidden += helper ? 1 : 0;
      shown += aim ? 1 : 0;
      return true;
    });
    EXPECT_GT(hidden, 10);
    EXPECT_GT(shown, 2);
    const Visual* arch = Look(map.trackFile == "alberta.json" ? "LapLine" : "Finish");
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->shape, VisualShape::Arch);
    // The rivals come in every body; the player's cars in their catalogue class's.
    std::set<BodyStyle> bodies;
    for (const auto& car : Object("Cars").Children()) {
      const Visual* look = car->GetComponent<Visual>();
      ASSERT_NE(look, nullptr) << car->Path();
      EXPECT_EQ(look->shape, VisualShape::Car);
      bodies.insert(look->body);
    }
    EXPECT_EQ(bodies.size(), 5u);
    const Value catalogue = CarCatalogue(log);
    for (std::size_t i : {0u, 9u, 20u, 40u}) {
      const Visual* look = Look("VHK_Canvas/Garage/Car " + std::to_string(i));
      ASSERT_NE(look, nullptr);
      EXPECT_EQ(look->body, CatalogueBody(catalogue, i)) << i;
    }
  }
}

TEST_F(SceneVisuals, TheGarageCarWearsThePaintOfTheBodyThePaintButtonsPaint) {
  Start("GARAGE", 2);
  GameObject& body = Object("Showroom/Stand/Body");
  EXPECT_EQ(body.GetComponent<Visual>(), nullptr) << "the painted body itself is not drawn";
  const Visual* shown = Look("Showroom/Templates/Car 3");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->paint.get(), &body);
  EXPECT_EQ(Look("Showroom/Stand")->shape, VisualShape::Turntable);
}

TEST(CatalogueBody, EachClassLetterHasItsBody) {
  const auto car = [](const char* letter) {
    Value::Record record{{"carName", Value("X")}, {"classABC", Value(letter)}};
    return Value(Value::List{Value(record)});
  };
  const struct {
    const char* letter;
    BodyStyle body;
  } cases[] = {{"D", BodyStyle::Small},  {"C", BodyStyle::Saloon}, {"B", BodyStyle::OffRoad},
               {"A", BodyStyle::Sports}, {"S", BodyStyle::Super},  {"Z", BodyStyle::Saloon}};
  for (const auto& c : cases) EXPECT_EQ(CatalogueBody(car(c.letter), 0), c.body) << c.letter;
  EXPECT_EQ(CatalogueBody(car("S"), 1), BodyStyle::Saloon) << "past the end";
  EXPECT_EQ(CatalogueBody(Value(), 0), BodyStyle::Saloon) << "no catalogue";
}

}  // namespace
}  // namespace tdk::test
