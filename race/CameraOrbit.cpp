/*
 * Orbits a camera around a target by touch drag and zooms it by scroll wheel, sharing the camera
 * with an Animation. Start takes the angles from the current rotation, LateUpdate changes them and
 * the distance, and Place turns both into a pose. In the menu a drag switches the animation off
 * and Update brings it back after a delay; elsewhere any touch holds it off until the touches end.
 */
#include "race/CameraOrbit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace tdk {

void CameraOrbit::Bind(Binder<CameraOrbit>& b) {
  b.Field("target", &CameraOrbit::target)
      .Field("distance", &CameraOrbit::distance)
      .Field("xSpeed", &CameraOrbit::xSpeed)
      .Field("ySpeed", &CameraOrbit::ySpeed)
      .Field("yMinLimit", &CameraOrbit::yMinLimit)
      .Field("yMaxLimit", &CameraOrbit::yMaxLimit)
      .Field("x", &CameraOrbit::x)
      .Field("y", &CameraOrbit::y)
      .Field("anim", &CameraOrbit::anim)
      .Field("cnv", &CameraOrbit::cnv)
      .Field("animfloat", &CameraOrbit::animfloat)
      .Field("scene", &CameraOrbit::scene)
      .Field("activeScene", &CameraOrbit::activeScene)
      .Field("prevDistance", &CameraOrbit::prevDistance)
      .Method("ClickedOnUi", &CameraOrbit::ClickedOnUi)
      .Method("ClampAngle", &CameraOrbit::ClampAngle);
}

// Despite the name, this returns FirstTouchOffInterface, and LateUpdate needs it true before a
// drag may orbit.
bool CameraOrbit::ClickedOnUi() { return engine().ui().FirstTouchOffInterface(engine()); }

float CameraOrbit::ClampAngle(float angle, float min, float max) {
  // At most one full turn is taken off or added: 370 becomes 10, but 800 becomes 440 and is left
  // to the clamp.
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return std::min(std::max(angle, min), max);  // min above max: max, never undefined
}

void CameraOrbit::Start() {
  const Vec3 euler = transform().Rotation().EulerAngles();
  // The names follow the drag axes, not the Euler ones: x is the turn about the vertical axis, y
  // the pitch. Place swaps them back.
  x = euler.y;
  // A camera looking up has a pitch of 350, not -10: the first drag would clamp it to the
  // top limit and throw the view over.
  y = euler.x > 180.f ? euler.x - 360.f : euler.x;
  anim = gameObject().GetComponent<Animation>();
  scene = engine().ActiveScene();
  activeScene = scene != nullptr ? scene->Name() : std::string();
  if (Animation* a = anim.get(); a != nullptr && InMenu()) a->SetEnabled(true);
}

void CameraOrbit::Update() {
  Animation* a = anim.get();
  // The countdown runs only while a menu drag has the animation off. Each further drag frame
  // resets animfloat, so the delay counts from the last one.
  if (!InMenu() || a == nullptr || a->Enabled()) return;
  animfloat -= engine().time().deltaTime();
  if (animfloat <= 0.f) a->SetEnabled(true);
}

void CameraOrbit::LateUpdate() {
  Engine& e = engine();
  Screen& screen = e.screen();
  Input& input = e.input();
  distance = std::max(distance, kMinDistance);
  distance -= kZoomStep * input.GetAxis("Mouse ScrollWheel");

  const bool orbiting = target && input.TouchCount() > 0 &&
                        input.Touches().front().phase == TouchPhase::Moved && ClickedOnUi();
  if (orbiting) {
    const Touch& touch = input.Touches().front();
    if (!InMenu()) {
      if (GameObject* canvas = cnv.get()) canvas->SetActive(false);
    } else if (Animation* a = anim.get()) {
      a->SetEnabled(false);
      animfloat = kIdleDelay;
    }
    // The corner grows with pixel density but never shrinks: twice kCornerDpi doubles both sides,
    // and any dpi below it leaves them as they are.
    const float scale = screen.dpi < kCornerDpi ? 1.f : screen.dpi / kCornerDpi;
    const bool inCorner =
        touch.position.x < kCornerWidth * scale &&
        static_cast<float>(screen.height) - touch.position.y < kCornerHeight * scale;
    // This also skips the zoom step below. prevDistance is left unchanged, so a later frame still
    // notices the new distance.
    if (inCorner) return;
    screen.cursorVisible = false;
    screen.cursorLockMode = CursorLockMode::Locked;
    x += touch.deltaPosition.x * xSpeed * kDragScale;
    y -= touch.deltaPosition.y * ySpeed * kDragScale;
    // Only the pitch is limited; x may grow past a full turn.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    Place();
  } else {
    screen.cursorVisible = true;
    screen.cursorLockMode = CursorLockMode::None;
  }

  // Without a target there is nothing to place against; the next one placed picks it up.
  if (std::fabs(prevDistance - distance) > 0.001f && target) {
    prevDistance = distance;
    Place();
  }

  if (!InMenu()) {
    Animation* a = anim.get();
    if (input.TouchCount() > 0) {
      if (a != nullptr) a->SetEnabled(false);
    } else {
      if (a != nullptr) a->SetEnabled(true);
      if (GameObject* canvas = cnv.get()) canvas->SetActive(true);
    }
  }
}

// Only with a target: both callers test it.
void CameraOrbit::Place() {
  const Quat rotation = Quat::Euler({y, x, 0.f});
  Transform& self = transform();
  self.SetRotation(rotation);
  // Backs off from the target along the rotated z axis, so the target stays on the camera's own
  // axis at any angle. With x and y at 0 and a distance of 5, the camera sits at the target's
  // position plus (0, 0, -5).
  self.SetPosition(target->transform().Position() + rotation * Vec3{0.f, 0.f, -distance});
}

}  // namespace tdk
