/*
 * Turns mouse movement into a view direction and held keys into flight. Start records the base
 * orientation; Update adds the smoothed mouse movement to running angles and rebuilds the rotation
 * from that base, so a rotation set elsewhere is overwritten. FixedUpdate moves the object along
 * its own axes, so flight follows the view.
 */
#include "race/MouseLooke.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace tdk {

namespace {

constexpr Vec3 kUp{0.f, 1.f, 0.f};
constexpr Vec3 kRight{1.f, 0.f, 0.f};

Vec2 PitchYaw(Quat rotation) {
  const Vec3 euler = rotation.EulerAngles();
  return {euler.x, euler.y};
}

// Covers 1/smoothing of the remaining way per call: with smoothing 3 and a goal of 9, 0 becomes 3
// and then 5. Values above 0 and up to 1 reach the goal at once.
float Smoothed(float now, float goal, float smoothing) {
  return now + (goal - now) * std::clamp(1.f / smoothing, 0.f, 1.f);
}

// The range is the full width, so 180 allows -90 to 90.
float ClampedToRange(float angle, float range) {
  const float half = std::fabs(range) * 0.5f;
  return range < MouseLooke::kFullTurn ? std::clamp(angle, -half, half) : angle;
}

}  // namespace

void MouseLooke::Bind(Binder<MouseLooke>& b) {
  b.Field("_mouseAbsolute", &MouseLooke::_mouseAbsolute)
      .Field("_smoothMouse", &MouseLooke::_smoothMouse)
      .Field("clampInDegrees", &MouseLooke::clampInDegrees)
      .Field("lockCursor", &MouseLooke::lockCursor)
      .Field("sensitivity", &MouseLooke::sensitivity)
      .Field("smoothing", &MouseLooke::smoothing)
      .Field("targetDirection", &MouseLooke::targetDirection)
      .Field("targetCharacterDirection", &MouseLooke::targetCharacterDirection)
      .Field("characterBody", &MouseLooke::characterBody)
      .Field("acceleration", &MouseLooke::acceleration)
      .Field("maxSpeed", &MouseLooke::maxSpeed)
      .Field("dampingSpeed", &MouseLooke::dampingSpeed)
      .Field("fwdKey", &MouseLooke::fwdKey)
      .Field("leftKey", &MouseLooke::leftKey)
      .Field("backKey", &MouseLooke::backKey)
      .Field("rightKey", &MouseLooke::rightKey)
      .Field("speedX", &MouseLooke::speedX)
      .Field("speedZ", &MouseLooke::speedZ);
}

// Keeps pitch and yaw only; a roll set in the scene is dropped at the first Update.
void MouseLooke::Start() {
  targetDirection = PitchYaw(transform().localRotation);
  if (GameObject* body = characterBody.get())
    targetCharacterDirection = PitchYaw(body->transform().localRotation);
}

void MouseLooke::Update() {
  Engine& e = engine();
  e.screen().cursorLockMode = lockCursor;
  const Quat base = Quat::Euler({targetDirection.x, targetDirection.y, 0.f});
  const Quat bodyBase = Quat::Euler({targetCharacterDirection.x, targetCharacterDirection.y, 0.f});

  // The factor smoothing offsets the division in Smoothed: an axis value of 1 with sensitivity 2
  // and smoothing 3 sets a goal of 6, and the first step from rest is 2.
  const Vec2 delta{e.input().GetAxis("Mouse X") * sensitivity.x * smoothing.x,
                   e.input().GetAxis("Mouse Y") * sensitivity.y * smoothing.y};
  _smoothMouse = {Smoothed(_smoothMouse.x, delta.x, smoothing.x),
                  Smoothed(_smoothMouse.y, delta.y, smoothing.y)};
  _mouseAbsolute = _mouseAbsolute + _smoothMouse;
  _mouseAbsolute.x = ClampedToRange(_mouseAbsolute.x, clampInDegrees.x);

  Transform& self = transform();
  // The pitch takes the accumulated value before its clamp, as the look always has.
  self.localRotation = Quat::AngleAxis(-_mouseAbsolute.y, base * kRight);
  _mouseAbsolute.y = ClampedToRange(_mouseAbsolute.y, clampInDegrees.y);
  self.localRotation = self.localRotation * base;

  if (GameObject* body = characterBody.get()) {
    Transform& b = body->transform();
    b.localRotation = Quat::AngleAxis(_mouseAbsolute.x, b.Up()) * bodyBase;
  } else {
    // A factor on the right turns about local axes, so world up is first expressed in the object's
    // frame. The yaw then stays about the vertical even when the view is pitched.
    const Vec3 localUp = self.Rotation().Inverse() * kUp;
    self.localRotation = self.localRotation * Quat::AngleAxis(_mouseAbsolute.x, localUp);
  }
}

void MouseLooke::FixedUpdate() {
  const Input& input = engine().input();
  const float dt = engine().time().fixedDeltaTime();
  // With both keys of a pair held, right wins over left and back wins over forward.
  if (input.GetKey(rightKey)) {
    speedX += acceleration * dt;
  } else if (input.GetKey(leftKey)) {
    speedX -= acceleration * dt;
  }
  if (input.GetKey(backKey)) {
    speedZ -= acceleration * dt;
  } else if (input.GetKey(fwdKey)) {
    speedZ += acceleration * dt;
  }
  // Capped at 1 so that a long step can stop the motion but not reverse it.
  const float damping = std::clamp(dampingSpeed * dt, 0.f, 1.f);
  // The speeds are distances per step: a maximum of 5 with a step of 0.02 s allows 0.1. The
  // absolute value keeps the lower clamp bound below the upper.
  const float limit = std::fabs(maxSpeed) * dt;
  speedX = std::clamp(speedX - speedX * damping, -limit, limit);
  speedZ = std::clamp(speedZ - speedZ * damping, -limit, limit);

  Transform& self = transform();
  const WorldPose pose = self.World();
  self.SetPosition(pose.position + pose.rotation * (Vec3{speedX, 0.f, speedZ} * pose.scale));
}

}  // namespace tdk
