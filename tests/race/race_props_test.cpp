/*
 * Runs small race-scene components on a headless engine and compares their public state after a
 * known number of frames. The fixture registers the scenes by name, and a test calls Start to
 * enter one before it looks up objects by path. From there a test places objects or sets fields,
 * advances the clock with Frames, and reads back transforms, texts or flags. Some methods are
 * called by name through CallMethod, so the names bound for reflection are exercised as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/race/flow_world.h"

namespace tdk::test::flow {
namespace {

// The position label, the player's car and a camera, nothing else.
class Props : public FlowWorld {
 protected:
  Props() {
    scenes.Add("LABEL", [](Scene& s) {
      s.CreateObject("Car").SetTag("PlayerCar");
      s.CreateObject("Camera").SetTag("MainCamera");
      GameObject& label = s.CreateObject("PositionLabel");
      label.AddComponent<ui::Text>();
      auto& follow = label.AddComponent<CamFollow>();
      follow.posChild = &label.CreateChild("Suffix").AddComponent<ui::Text>();
      GameObject& rig = s.CreateObject("Rig");
      rig.transform().localRotation = Quat::Euler({0.f, 0.f, 90.f});
      rig.AddComponent<firstCamAnim>();
      GameObject& pedal = s.CreateObject("Gas");
      pedal.AddComponent<kit::TouchButton>();
      pedal.AddComponent<gasClick>();
    });
    // Both scenes get the same contents, so a different outcome between them can only come from
    // the scene itself.
    for (const char* name : {"GARAGE", "SHOWROOM"}) {
      scenes.Add(name, [](Scene& s) {
        GameObject& car = s.CreateObject("Car");
        car.AddComponent<kit::AiDriver>();
        car.CreateChild("Model").AddComponent<NameCanvas>();
      });
    }
  }
  CamFollow& Follow() const { return *Object("PositionLabel").GetComponent<CamFollow>(); }
  Transform& Place(std::string_view path, Vec3 at) {
    Transform& t = Object(path).transform();
    t.localPosition = at;
    return t;
  }
};

// Angle in degrees; both vectors need a non-zero length. Rounding can push the cosine of parallel
// vectors slightly past 1, where acos would give NaN, hence the clamp.
float AngleBetween(Vec3 a, Vec3 b) {
  const float c = Dot(a, b) / (a.Length() * b.Length());
  return std::acos(std::clamp(c, -1.f, 1.f)) * 57.2957795f;
}

TEST_F(Props, PositionLabelFollowsTheCarAndTurnsTowardTheCamera) {
  Start("LABEL");
  Place("Car", {10.f, 0.f, 4.f});
  Place("Camera", {0.f, 0.f, 10.f});
  Transform& label = Place("PositionLabel", {0.f, 0.f, 0.f});
  label.localRotation = Quat::Euler({0.f, 90.f, 0.f});
  CallMethod(Follow(), "SelectCar", {});
  ASSERT_EQ(Follow().moveto.get(), &Object("Car"));
  ASSERT_EQ(Follow().lookat.get(), &Object("Camera"));

  // 35 × 1/30 closes more than the whole gap: straight onto the car, 1.2 above it.
  Frames(1);
  EXPECT_EQ(label.Position(), (Vec3{10.f, 1.2f, 4.f}));

  // Without a move target the label stays at the origin, so the camera remains straight along +z
  // and the angle depends on turning alone.
  Follow().moveto = nullptr;
  Place("PositionLabel", {0.f, 0.f, 0.f});
  label.localRotation = Quat::Euler({0.f, 90.f, 0.f});
  Frames(30);  // one second at 40 degrees per second of a 90-degree turn
  EXPECT_NEAR(AngleBetween(label.Forward(), {0.f, 0.f, 1.f}), 50.f, 1.5f);
  // 45 frames allow 60 degrees for the remaining 50, so this also checks that the turn stops on
  // target.
  Frames(45);
  EXPECT_NEAR(AngleBetween(label.Forward(), {0.f, 0.f, 1.f}), 0.f, 0.1f);

  Follow().lookat = nullptr;
  Follow().moveto = &Object("Car");
  Follow().movespeed = 3.f;  // a tenth of the gap per frame at 30 frames a second
  Frames(1);
  EXPECT_NEAR(label.Position().x, 1.f, 1e-4f);
  EXPECT_NEAR(label.Position().y, 0.12f, 1e-4f);
}

TEST_F(Props, OrdinalSuffixEveryFifthFrame) {
  Start("LABEL");
  auto& number = *Object("PositionLabel").GetComponent<ui::Text>();
  auto& suffix = *Object("PositionLabel/Suffix").GetComponent<ui::Text>();
  struct Case {
    const char* place;
    const char* suffix;
  };
  const Case cases[] = {{"1", "st"},  {"2", "nd"},  {"3", "rd"}, {"4", "th"},
                        {"11", "th"}, {"12", "th"}, {"", "th"}};
  // No case expects this text, so a missing write shows even when neighbouring cases share "th".
  const std::string unset = "?";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    // Starting on a multiple of five, the next four frames must leave the suffix alone and the
    // fifth must write it.
    ASSERT_TRUE(RunUntil([&] { return engine->time().frameCount() % 5 == 0; }));
    suffix.text = unset;
    number.text = c.place;
    Frames(4);
    EXPECT_EQ(suffix.text, unset);
    Frames(1);
    EXPECT_EQ(suffix.text, c.suffix);
  }
}

TEST_F(Props, IntroCameraSinksAlongItsOwnDownAxisWhileEnabled) {
  Start("LABEL");
  Transform& rig = Object("Rig").transform();
  Frames(30);
  // Turned a quarter about its forward axis, its own down points along world +x.
  EXPECT_NEAR(rig.Position().x, 0.8f, 1e-3f);
  EXPECT_NEAR(rig.Position().y, 0.f, 1e-3f);
  Object("Rig").GetComponent<firstCamAnim>()->SetEnabled(false);
  Frames(30);
  EXPECT_NEAR(rig.Position().x, 0.8f, 1e-3f);
}

TEST_F(Props, GasPedalHeldFromTheStartUntilBraked) {
  for (bool brake : {false, true}) {
    SCOPED_TRACE(brake);
    Start("LABEL");
    auto& pedal = *Object("Gas").GetComponent<kit::TouchButton>();
    auto& gas = *Object("Gas").GetComponent<gasClick>();
    gas.brake = brake;
    // The pedal starts opposite to the expected state, so a frame that changes nothing fails.
    pedal.pressed = brake;
    Frames(1);
    EXPECT_EQ(pedal.pressed, !brake);
  }
  auto& pedal = *Object("Gas").GetComponent<kit::TouchButton>();
  Component& gas = *Object("Gas").GetComponent<gasClick>();
  // No frame runs between call and check, so these are the values the method itself wrote.
  CallMethod(gas, "BrakeOn", {});
  EXPECT_TRUE(pedal.pressed);
  EXPECT_EQ(GetField(gas, "brake"), Value(true));
  CallMethod(gas, "BrakeOff", {});
  EXPECT_FALSE(pedal.pressed);
  EXPECT_EQ(GetField(gas, "brake"), Value(false));
}

TEST_F(Props, ShowroomCarsLoseTheirDriverOnlyInTheGarage) {
  // The lower-case name must still reach the scene registered as "GARAGE", and the driver must go
  // there too.
  for (const char* scene : {"garage", "SHOWROOM"}) {
    SCOPED_TRACE(scene);
    Start(scene);
    Frames(1);
    const bool kept = Object("Car").GetComponent<kit::AiDriver>() != nullptr;
    EXPECT_EQ(kept, std::string_view(scene) == "SHOWROOM");
  }
}

}  // namespace
}  // namespace tdk::test::flow
