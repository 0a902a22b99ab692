/*
 * Keeps a text label floating over a car and turned toward a camera. SelectCar looks up both
 * objects, and LateUpdate then turns the label, moves it and, on every fifth frame count, derives
 * the ordinal suffix from the label's own text. An empty reference skips just the step that needs
 * it.
 */
#include "race/CamFollow.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/kit/kit.h"
#include "state/tags.h"

namespace tdk {

namespace {

// Compares the whole text, so "11" gets "th" and not the ending of its last digit.
std::string_view Suffix(std::string_view place) {
  if (place == "1") return "st";
  if (place == "2") return "nd";
  if (place == "3") return "rd";
  return "th";
}

}  // namespace

void CamFollow::Bind(Binder<CamFollow>& b) {
  b.Field("lookat", &CamFollow::lookat)
      .Field("moveto", &CamFollow::moveto)
      .Field("lookspeed", &CamFollow::lookspeed)
      .Field("movespeed", &CamFollow::movespeed)
      .Field("posChild", &CamFollow::posChild)
      .Method("SelectCar", &CamFollow::SelectCar);
}

void CamFollow::Approach(Transform& self, const GameObject& target, float movespeed, float dt) {
  const Vec3 goal = target.transform().Position() + Vec3{0.f, kHeight, 0.f};
  // With movespeed 35, a dt of 0.02 closes 0.7 of the gap; a dt of 0.05 would give 1.75 and
  // overshoot the goal without the clamp.
  const float t = std::clamp(movespeed * dt, 0.f, 1.f);
  self.SetPosition(self.Position() + (goal - self.Position()) * t);
}

void CamFollow::SelectCar() {
  moveto = engine().FindWithTag(tags::PlayerCar);
  // The engine has no camera of its own: the scene's main camera carries the usual tag, and
  // a race scene without one looks through the kit's chase camera.
  GameObject* camera = engine().FindWithTag(tags::MainCamera);
  if (camera == nullptr) {
    if (auto* chase = engine().FindObjectOfType<kit::ChaseCamera>()) camera = &chase->gameObject();
  }
  lookat = camera;
}

void CamFollow::LateUpdate() {
  const float dt = engine().time().deltaTime();
  Transform& self = transform();
  if (GameObject* target = lookat.get()) {
    const Vec3 gap = target->transform().Position() - self.Position();
    // A zero gap has no direction to look along, so the rotation is kept.
    if (gap.Length() > 0.f) {
      const Quat want = Quat::LookRotation(gap);
      const Quat now = self.Rotation();
      const float step = lookspeed * dt;
      const float left = Quat::Angle(now, want);
      // Slerp takes a fraction, so the step in degrees is divided by the angle left: 0.8 of 8
      // degrees gives 0.1. The test for zero keeps that division defined even if step is negative.
      self.SetRotation(left <= step || left == 0.f ? want : Quat::Slerp(now, want, step / left));
    }
  }
  if (GameObject* car = moveto.get()) Approach(self, *car, movespeed, dt);
  if (engine().time().frameCount() % kSuffixEvery == 0) {
    const auto* label = gameObject().GetComponent<ui::Text>();
    if (ui::Text* suffix = posChild.get(); suffix != nullptr && label != nullptr)
      suffix->text = std::string(Suffix(label->text));
  }
}

}  // namespace tdk
