// The view components around the driving camera: the orbit camera (menu and elsewhere), the
// turntable, the billboard and the free-look camera, driven by touches, the mouse and keys
// through frames of a headless world.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "race/CameraOrbit.h"
#include "race/LookAtCamera.h"
#include "race/MouseLooke.h"
#include "race/RotateCommender.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

constexpr Vec3 kUp{0.f, 1.f, 0.f};
// A button in the middle of the screen (720 × 1280 at a 720 × 1280 canvas: pixels = units).
constexpr Vec2 kOverButton{360.f, 640.f};
constexpr Vec2 kFree{600.f, 300.f};  // off the interface, off the top-left corner

float Heading(Vec3 forward) { return std::atan2(forward.x, forward.z) * 57.2957795f; }

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A canvas with one button, a target and the camera rigs under test. Each scene name is the
// same layout; "MENU" is where the orbit camera idles on its clip.
class Cameras : public HeadlessWorld {
 protected:
  Cameras() : HeadlessWorld("cameras") {
    for (const char* name : {"MENU", "GARAGE"}) scenes.Add(name, Build);
    scenes.Add("NOTARGET", [](Scene& s) {
      Build(s);
      s.Roots().back()->GetComponent<CameraOrbit>()->target = nullptr;
    });
  }

  static void Build(Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.SetLayer(GameObject::kUiLayer);
    canvas.AddComponent<ui::Canvas>();
    GameObject& button = canvas.CreateChild("Button");
    button.SetLayer(GameObject::kUiLayer);
    button.AddComponent<ui::RectTransform>().sizeDelta = {200.f, 100.f};
    button.AddComponent<ui::Image>();

    s.CreateObject("Car").transform().localPosition = {0.f, 1.f, 0.f};
    GameObject& table = s.CreateObject("Turntable");
    table.AddComponent<RotateCommender>();

    GameObject& viewer = s.CreateObject("Viewer");
    viewer.SetTag("MainCamera");
    viewer.transform().localPosition = {0.f, 0.f, 10.f};
    viewer.AddComponent<Camera>();
    GameObject& board = s.CreateObject("Board");
    board.AddComponent<LookAtCamera>().lookOnlyOnAwake = true;
    s.CreateObject("FreeBoard").AddComponent<LookAtCamera>();

    GameObject& orbit = s.CreateObject("Orbit");
    orbit.transform().localRotation = Quat::Euler({20.f, 30.f, 0.f});
    orbit.AddComponent<Animation>().SetEnabled(false);
    auto& camera = orbit.AddComponent<CameraOrbit>();
    camera.target = s.Roots()[1].get();
    camera.cnv = &canvas;
  }

  CameraOrbit& Orbit() { return Get<CameraOrbit>("Orbit"); }
  Animation& Idle() { return Get<Animation>("Orbit"); }
  Vec3 CarPosition() { return Object("Car").transform().Position(); }

  // A finger put down at `from`, moved by `delta` in the next frame and held still after.
  void Drag(Vec2 from, Vec2 delta) {
    engine->input().QueueTouch(0, from, TouchPhase::Began);
    Frames(1);
    engine->input().QueueTouch(0, from + delta, TouchPhase::Moved);
    Frames(1);
  }
  // The finger lifts; the frame after its last, no finger is down.
  void Lift() {
    const Vec2 at = engine->input().Touches().front().position;
    engine->input().QueueTouch(0, at, TouchPhase::Ended);
    Frames(2);
  }
};

TEST_F(Cameras, OrbitFirstPlacesTheCameraAlongItsStartOrientation) {
  Start("GARAGE", 2);
  EXPECT_NEAR(Orbit().x, 30.f, 1e-3f);
  EXPECT_NEAR(Orbit().y, 20.f, 1e-3f);
  const Vec3 expected = CarPosition() + Quat::Euler({20.f, 30.f, 0.f}) * Vec3{0.f, 0.f, -10.f};
  ExpectNear(Object("Orbit").transform().Position(), expected);
  EXPECT_FLOAT_EQ(Orbit().prevDistance, 10.f);
}

TEST_F(Cameras, OrbitTurnsOnlyForDragsOffTheInterfaceAndOutOfTheTopLeftCorner) {
  struct Case {
    const char* name;
    Vec2 at;
    float dpi;
    bool orbits;
    bool hidesCanvas;
  };
  const Case cases[] = {
      {"free", kFree, 160.f, true, true},
      {"over a button", kOverButton, 160.f, false, false},
      {"top-left corner", {100.f, 1280.f - 100.f}, 160.f, false, true},
      // 400 dpi doubles the corner to 760 × 500.
      {"scaled corner", {500.f, 1280.f - 400.f}, 400.f, false, true},
      {"same point at 160 dpi", {500.f, 1280.f - 400.f}, 160.f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("GARAGE", 2);
    engine->screen().dpi = c.dpi;
    Drag(c.at, {10.f, 0.f});
    EXPECT_NEAR(Orbit().x, c.orbits ? 30.f + 10.f * 250.f * 0.02f : 30.f, 1e-3f);
    EXPECT_EQ(Shown("Canvas"), !c.hidesCanvas);
    EXPECT_EQ(engine->screen().cursorVisible, !c.orbits);
    Lift();
    EXPECT_TRUE(Shown("Canvas"));  // all fingers up: back
    EXPECT_TRUE(engine->screen().cursorVisible);
  }
}

TEST_F(Cameras, OrbitPitchStaysWithinItsLimits) {
  struct Case {
    float dragY;
    float pitch;
  };
  // Pitch falls by drag × 120 × 0.02 from its start of 20.
  const Case cases[] = {{-5.f, 32.f}, {-100.f, 80.f}, {100.f, -20.f}, {5.f, 8.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dragY);
    Start("GARAGE", 2);
    Drag(kFree, {0.f, c.dragY});
    EXPECT_NEAR(Orbit().y, c.pitch, 1e-3f);
    const Vec3 expected = CarPosition() + Quat::Euler({c.pitch, 30.f, 0.f}) * Vec3{0.f, 0.f, -10.f};
    ExpectNear(Object("Orbit").transform().Position(), expected);
  }
}

TEST_F(Cameras, ACameraLookingUpKeepsItsPitchThroughTheFirstDrag) {
  Start("GARAGE", 1);
  Object("Orbit").transform().localRotation = Quat::Euler({-10.f, 30.f, 0.f});
  Frames(1);
  EXPECT_NEAR(Orbit().y, -10.f, 1e-3f);
  Drag(kFree, {0.f, 1.f});  // 2.4 degrees further up
  EXPECT_NEAR(Orbit().y, -12.4f, 1e-3f);
}

TEST_F(Cameras, TheWheelZoomsTwoUnitsAStepAndNeverCloserThanTwoForLong) {
  Start("GARAGE", 2);
  auto gap = [&] { return (Object("Orbit").transform().Position() - CarPosition()).Length(); };
  engine->input().AddAxis("Mouse ScrollWheel", 1.f);
  Frames(1);
  EXPECT_NEAR(gap(), 8.f, 1e-3f);
  Orbit().distance = 3.f;
  engine->input().AddAxis("Mouse ScrollWheel", 1.f);
  Frames(1);
  EXPECT_NEAR(gap(), 1.f, 1e-3f);
  Frames(1);  // raised back to 2 at the start of the next late step
  EXPECT_NEAR(gap(), 2.f, 1e-3f);
}

TEST_F(Cameras, InTheMenuTheIdleClipResumesTenSecondsAfterTheLastDragFrame) {
  Start("MENU", 2);
  EXPECT_TRUE(Idle().Enabled());  // switched on at the start in the menu
  Drag(kFree, {10.f, 0.f});
  EXPECT_FALSE(Idle().Enabled());
  EXPECT_FLOAT_EQ(Orbit().animfloat, 10.f);
  Frames(150);                // five seconds of a held finger
  Drag(kFree, {-10.f, 0.f});  // the next drag frame rearms the timer
  EXPECT_FLOAT_EQ(Orbit().animfloat, 10.f);
  Lift();
  Frames(292);  // 9.8 s after the last drag frame, with the two of the lift
  EXPECT_FALSE(Idle().Enabled());
  Frames(12);  // 10.2 s
  EXPECT_TRUE(Idle().Enabled());
  EXPECT_TRUE(Shown("Canvas"));  // the menu's canvas is never the camera's to hide
}

TEST_F(Cameras, OutsideTheMenuTheIdleClipRunsWhileNoFingerIsDown) {
  Start("GARAGE", 2);
  EXPECT_TRUE(Idle().Enabled());
  engine->input().QueueTouch(0, kOverButton, TouchPhase::Began);
  Frames(1);
  EXPECT_FALSE(Idle().Enabled());
  Lift();
  EXPECT_TRUE(Idle().Enabled());
}

TEST_F(Cameras, OrbitWithoutATargetStaysPutAndAnswersWithoutATouch) {
  Start("NOTARGET", 2);
  const Vec3 before = Object("Orbit").transform().Position();
  Drag(kFree, {10.f, 5.f});
  Lift();
  EXPECT_EQ(Object("Orbit").transform().Position(), before);
  EXPECT_TRUE(Shown("Canvas"));
  // Asked with no finger down, the touch test has no first touch to look at.
  const CallResult free = CallMethod(Orbit(), "ClickedOnUi", {});
  ASSERT_TRUE(free.ok);
  EXPECT_EQ(free.result, Value(false));
  // A target set later is picked up by the next late step.
  Orbit().target = &Object("Car");
  Frames(1);
  EXPECT_NEAR((Object("Orbit").transform().Position() - CarPosition()).Length(), 10.f, 1e-3f);
}

TEST_F(Cameras, OrbitWithoutItsClipOrCanvasStillOrbits) {
  Start("GARAGE", 2);
  engine->Destroy(Idle());
  Orbit().cnv = nullptr;
  Drag(kFree, {10.f, 0.f});
  EXPECT_NEAR(Orbit().x, 80.f, 1e-3f);
  Lift();
  EXPECT_FALSE(Orbit().anim);
}

TEST_F(Cameras, ClampAngleWrapsOnceThenClamps) {
  Start("GARAGE");
  struct Case {
    float angle, min, max, result;
  };
  const Case cases[] = {{-370.f, -20.f, 80.f, -10.f},
                        {400.f, -20.f, 80.f, 40.f},
                        {-800.f, -360.f, 360.f, -360.f},
                        {50.f, -20.f, 80.f, 50.f},
                        {90.f, -20.f, 80.f, 80.f},
                        {50.f, 80.f, -20.f, -20.f}};  // limits the wrong way round: the upper
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Orbit().ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
  }
}

// The turntable runs one physics step a frame at frames of 0.02 s.
TEST_F(Cameras, TurntableSpinsOnItsOwnAndTurnsAboutTheWorldVerticalUnderADrag) {
  Start("GARAGE", 1);
  constexpr float kStepFrame = Time::kFixedDeltaTime;
  Transform& table = Object("Turntable").transform();
  const float start = Heading(table.Forward());
  Frames(100, kStepFrame);
  EXPECT_NEAR(Heading(table.Forward()) - start, 5.f, 1e-3f);

  struct Case {
    const char* name;
    Vec2 at;
    float turn;
  };
  const Case cases[] = {{"free", kFree, -3.f}, {"over a button", kOverButton, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table.localRotation =
        Quat::Euler({30.f, 0.f, 0.f});  // tilted: its own vertical is not the world's
    engine->input().QueueTouch(0, c.at, TouchPhase::Began);
    Frames(1, kStepFrame);
    const Quat before = table.Rotation();
    engine->input().QueueTouch(0, c.at + Vec2{10.f, 0.f}, TouchPhase::Moved);
    Frames(1, kStepFrame);
    const Quat expected = Quat::AngleAxis(c.turn, kUp) * (before * Quat::AngleAxis(0.05f, kUp));
    ExpectNear(table.Forward(), expected * Vec3{0.f, 0.f, 1.f}, 1e-4f);
    ExpectNear(table.Up(), expected * kUp, 1e-4f);
    engine->input().QueueTouch(0, c.at, TouchPhase::Ended);
    Frames(2, kStepFrame);  // the orbit camera shows its canvas again once no finger is down
  }
  const CallResult free = CallMethod(Get<RotateCommender>("Turntable"), "ClickedOnUi", {});
  ASSERT_TRUE(free.ok);
  EXPECT_EQ(free.result, Value(false));  // no finger down: no first touch to test
}

TEST_F(Cameras, BillboardsFaceTheMainCameraOnceOrEveryFrame) {
  Start("GARAGE", 2);
  ExpectNear(Object("Board").transform().Forward(), {0.f, 0.f, 1.f});
  ExpectNear(Object("FreeBoard").transform().Forward(), {0.f, 0.f, 1.f});
  Object("Viewer").transform().localPosition = {10.f, 0.f, 0.f};
  Frames(1);
  ExpectNear(Object("Board").transform().Forward(), {0.f, 0.f, 1.f});  // turned once only
  ExpectNear(Object("FreeBoard").transform().Forward(), {1.f, 0.f, 0.f});
}

TEST_F(Cameras, BillboardWithoutAMainCameraStaysAsItStands) {
  Start("GARAGE", 1);
  Object("Viewer").SetTag("Untagged");
  GameObject& late = Object("Car").CreateChild("LateBoard");
  late.transform().localRotation = Quat::Euler({0.f, 45.f, 0.f});
  late.AddComponent<LookAtCamera>();
  Frames(2);
  EXPECT_FALSE(Get<LookAtCamera>("Car/LateBoard").lookAtCamera);
  EXPECT_NEAR(Heading(late.transform().Forward()), 45.f, 1e-3f);
}

// The free-look camera over a body that may take its yaw.
class FreeLook : public HeadlessWorld {
 protected:
  FreeLook() : HeadlessWorld("free-look") {
    scenes.Add("LOOK", [](Scene& s) {
      GameObject& eye = s.CreateObject("Eye");
      eye.transform().localRotation = Quat::Euler({10.f, 30.f, 0.f});
      eye.AddComponent<MouseLooke>();
    });
    scenes.Add("RIDE", [](Scene& s) {
      GameObject& body = s.CreateObject("Body");
      body.transform().localRotation = Quat::Euler({0.f, 30.f, 0.f});
      GameObject& eye = body.CreateChild("Eye");
      eye.AddComponent<MouseLooke>().characterBody = &body;
    });
  }
  MouseLooke& Look(std::string_view path) { return Get<MouseLooke>(path); }
  void Mouse(float x, float y) {
    engine->input().AddAxis("Mouse X", x);
    engine->input().AddAxis("Mouse Y", y);
    Frames(1);
  }
};

TEST_F(FreeLook, TheLookIsSmoothedAndAddsToTheBaseOrientation) {
  Start("LOOK", 2);
  MouseLooke& look = Look("Eye");
  EXPECT_NEAR(look.targetDirection.x, 10.f, 1e-3f);
  EXPECT_NEAR(look.targetDirection.y, 30.f, 1e-3f);
  Mouse(1.f, 0.f);  // delta 1 × 2 × 3 = 6, a third of it this frame
  EXPECT_NEAR(look._smoothMouse.x, 2.f, 1e-4f);
  Mouse(0.f, 0.f);
  EXPECT_NEAR(look._smoothMouse.x, 4.f / 3.f, 1e-4f);
  EXPECT_NEAR(look._mouseAbsolute.x, 10.f / 3.f, 1e-4f);
  // The yaw turns about the world vertical: heading 30 + 10/3, pitch still 10.
  const Vec3 euler = Object("Eye").transform().Rotation().EulerAngles();
  EXPECT_NEAR(euler.y, 30.f + 10.f / 3.f, 1e-2f);
  EXPECT_NEAR(euler.x, 10.f, 1e-2f);
  EXPECT_EQ(engine->screen().cursorLockMode, CursorLockMode::None);
  look.lockCursor = CursorLockMode::Locked;
  Frames(1);
  EXPECT_EQ(engine->screen().cursorLockMode, CursorLockMode::Locked);
}

TEST_F(FreeLook, ClampsKeepTheLookWithinHalfTheirRange) {
  struct Case {
    Vec2 clamp;
    Vec2 mouse;
    float yawLimit;    // < 0: unclamped, keeps growing
    float pitchLimit;  // < 0: unclamped
  };
  const Case cases[] = {
      {{360.f, 180.f}, {20.f, 20.f}, -1.f, 90.f},
      {{360.f, 180.f}, {-20.f, -20.f}, -1.f, 90.f},
      {{90.f, 360.f}, {20.f, 20.f}, 45.f, -1.f},
      {{-90.f, 360.f}, {20.f, 20.f}, 45.f, -1.f},  // a range written negative: its size
  };
  for (const Case& c : cases) {
    Start("LOOK", 2);
    MouseLooke& look = Look("Eye");
    look.clampInDegrees = c.clamp;
    for (int i = 0; i < 30; ++i) Mouse(c.mouse.x, c.mouse.y);  // 30 × 40 degrees a frame
    const float yaw = std::fabs(look._mouseAbsolute.x);
    const float pitch = std::fabs(look._mouseAbsolute.y);
    if (c.yawLimit < 0.f) {
      EXPECT_GT(yaw, 360.f);
    } else {
      EXPECT_FLOAT_EQ(yaw, c.yawLimit);
    }
    if (c.pitchLimit < 0.f) {
      EXPECT_GT(pitch, 360.f);
    } else {
      EXPECT_FLOAT_EQ(pitch, c.pitchLimit);
    }
  }
}

TEST_F(FreeLook, WithABodyTheBodyTakesTheYawAndTheCameraThePitch) {
  Start("RIDE", 2);
  MouseLooke& look = Look("Body/Eye");
  EXPECT_NEAR(look.targetCharacterDirection.y, 30.f, 1e-3f);
  look._mouseAbsolute = {20.f, 10.f};
  look.smoothing = {1.f, 1.f};  // nothing carried over from earlier frames
  look._smoothMouse = {};
  Frames(1);
  EXPECT_NEAR(Object("Body").transform().localRotation.EulerAngles().y, 50.f, 1e-2f);
  const Vec3 eye = Object("Body/Eye").transform().localRotation.EulerAngles();
  EXPECT_NEAR(eye.x, 350.f, 1e-2f);  // a pitch of −10, brought into 0..360
  EXPECT_NEAR(eye.y, 0.f, 1e-2f);
}

TEST_F(FreeLook, KeysFlyTheCameraInItsOwnAxesUpToItsSpeedLimit) {
  struct Case {
    const char* key;
    Vec3 along;  // own axes
  };
  const Case cases[] = {{"D", {1.f, 0.f, 0.f}},
                        {"A", {-1.f, 0.f, 0.f}},
                        {"W", {0.f, 0.f, 1.f}},
                        {"S", {0.f, 0.f, -1.f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Start("LOOK", 1);
    MouseLooke& look = Look("Eye");
    look.acceleration = 100.f;  // past the limit in one step
    Transform& eye = Object("Eye").transform();
    const Vec3 start = eye.Position();
    const Quat facing = eye.Rotation();
    engine->input().SetKey(c.key, true);
    Frames(1, Time::kFixedDeltaTime);
    Frames(1, Time::kFixedDeltaTime);
    // 5 a second at most: 0.1 a step, in the direction the camera faces.
    ExpectNear(eye.Position() - start, facing * c.along * 0.2f, 1e-4f);
    engine->input().SetKey(c.key, false);
  }
}

}  // namespace
}  // namespace tdk::test
