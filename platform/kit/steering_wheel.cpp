/*
 * Turns a finger's movement round the wheel's centre into a clamped angle, which Steer scales to a
 * share of full lock. Update adds the change in the finger's direction since the last update, so a
 * new touch does not make the wheel jump. Without a touch the angle runs back to zero.
 */
#include "platform/kit/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace tdk::kit {

namespace {
// Near the hub a small move swings the angle wildly: the finger steers nothing there.
constexpr float kHubShare = 0.1f;  // of the wheel's width
constexpr float kDegrees = 57.2957795f;
}  // namespace

void SteeringWheel::Bind(Binder<SteeringWheel>& b) {
  b.Field("maxAngle", &SteeringWheel::maxAngle)
      .Field("returnSpeed", &SteeringWheel::returnSpeed)
      .Field("angle", &SteeringWheel::angle)
      .Field("marker", &SteeringWheel::marker)
      .Method("Steer", &SteeringWheel::Steer);
}

float SteeringWheel::Steer() const {
  return maxAngle > 0.f ? std::clamp(angle / maxAngle, -1.f, 1.f) : 0.f;
}

void SteeringWheel::Update() {
  const ui::RectTransform* rect = gameObject().GetComponent<ui::RectTransform>();
  const Touch* touch = rect != nullptr ? finger_.Follow(engine(), gameObject()) : nullptr;
  if (touch == nullptr) {
    gripped_ = false;
    const float back = returnSpeed * engine().time().deltaTime();
    angle = angle > 0.f ? std::max(angle - back, 0.f) : std::min(angle + back, 0.f);
  } else {
    const Vec2 p = FromCentre(engine(), *rect, touch->position);
    if (std::hypot(p.x, p.y) <= rect->sizeDelta.x * kHubShare) {
      // Coming out of the hub counts as a fresh grip, so the angle swept inside it is not added.
      gripped_ = false;
    } else {
      const float at = std::atan2(p.x, p.y) * kDegrees;  // clockwise from the top
      if (gripped_) {
        // From 170 to -170 degrees the difference is -340, which becomes a turn of 20.
        const float turn = std::remainder(at - grip_, 360.f);  // the short way, across ±180
        angle = std::clamp(angle + turn, -maxAngle, maxAngle);
      }
      // Stored even when angle is clamped, so dragging back from full lock turns the wheel at
      // once.
      grip_ = at;
      gripped_ = true;
    }
  }
  if (ui::RectTransform* mark = marker.get(); mark != nullptr && rect != nullptr) {
    const float r = rect->sizeDelta.y * 0.4f;
    mark->anchoredPosition = {r * std::sin(angle / kDegrees), r * std::cos(angle / kDegrees)};
  }
}

void SteeringWheel::OnDisable() {
  finger_.Release();
  gripped_ = false;
  angle = 0.f;
}

}  // namespace tdk::kit
