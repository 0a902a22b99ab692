// A press on the screen that meets no interface goes to the nearest collider the main camera
// sees under it.

#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui.h"
#include "tests/engine/world_fixture.h"

namespace tdk::test {
namespace {

class Tapped : public Behaviour<Tapped> {
 public:
  static constexpr std::string_view kTypeName = "Tapped";
  static void Bind(Binder<Tapped>& b) { b.Field("taps", &Tapped::taps); }
  void OnMouseDown() override { ++taps; }
  int taps = 0;
};

class Pointer : public World {
 protected:
  // The camera 10 m behind the origin looking along +z; boxes on that line at `near` and `far`.
  void Build(bool overlay) {
    AddScene("World", [overlay](Scene& s) {
      GameObject& camera = s.CreateObject("Main Camera");
      camera.SetTag("MainCamera");
      camera.transform().localPosition = {0.f, 0.f, -10.f};
      camera.AddComponent<Camera>();
      for (auto [name, z] : {std::pair{"Near", 0.f}, std::pair{"Far", 5.f}}) {
        GameObject& box = s.CreateObject(name);
        box.transform().localPosition = {0.f, 0.f, z};
        box.AddComponent<BoxCollider>().size = {2.f, 2.f, 2.f};
        box.AddComponent<Tapped>();
      }
      if (overlay) {
        GameObject& canvas = s.CreateObject("Canvas");
        canvas.SetLayer(GameObject::kUiLayer);
        canvas.AddComponent<ui::Canvas>();
        GameObject& panel = canvas.CreateChild("Panel");
        panel.SetLayer(GameObject::kUiLayer);
        panel.AddComponent<ui::RectTransform>().sizeDelta = {2000.f, 2000.f};
        panel.AddComponent<ui::Image>();
      }
    });
    Start("World");
  }
  void Tap(Vec2 at) {
    engine->input().QueueTouch(0, at, TouchPhase::Began);
    Frames(1);
    engine->input().QueueTouch(0, at, TouchPhase::Ended);
    Frames(1);
  }
  int Taps(const char* name) { return engine->FindByPath(name)->GetComponent<Tapped>()->taps; }
  Vec2 Centre() const {
    return {static_cast<float>(engine->screen().width) / 2.f,
            static_cast<float>(engine->screen().height) / 2.f};
  }
};

TEST_F(Pointer, OnlyTheNearestColliderUnderThePressHearsIt) {
  Build(false);
  Tap(Centre());
  EXPECT_EQ(Taps("Near"), 1);
  EXPECT_EQ(Taps("Far"), 0);
  engine->FindByPath("Near")->SetActive(false);  // out of the world: the ray goes on
  Tap(Centre());
  EXPECT_EQ(Taps("Far"), 1);
  Tap({1.f, 1.f});  // the corner of the screen sees nothing
  EXPECT_EQ(Taps("Far"), 1);
}

TEST_F(Pointer, ADisabledComponentOrAnInterfaceInFrontTakesNoPress) {
  Build(true);
  Tap(Centre());
  EXPECT_EQ(Taps("Near"), 0);
  engine->FindByPath("Canvas")->SetActive(false);
  engine->FindByPath("Near")->GetComponent<Tapped>()->SetEnabled(false);
  Tap(Centre());
  EXPECT_EQ(Taps("Near"), 0);
  EXPECT_EQ(Taps("Far"), 0);  // the disabled component's collider still stops the ray
}

}  // namespace
}  // namespace tdk::test
