#include "race/CamFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/kit/kit.h"

namespace tdk {

namespace {

constexpr float kRadToDeg = 57.2957795f;

Vec3 Normalized(Vec3 v) {
  const float len = v.Length();
  return len > 0.f ? v * (1.f / len) : v;
}

// Rotation whose forward (+z) axis points along `forward`, keeping the world up where it can.
Quat LookRotation(Vec3 forward) {
  const Vec3 f = Normalized(forward);
  Vec3 r = Cross({0.f, 1.f, 0.f}, f);
  if (r.Length() < 1e-6f) r = {1.f, 0.f, 0.f};  // looking straight up or down
  r = Normalized(r);
  const Vec3 u = Cross(f, r);
  // Columns r, u, f of the rotation matrix, to a quaternion.
  const float trace = r.x + u.y + f.z;
  Quat q;
  if (trace > 0.f) {
    const float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.f + r.x - u.y - f.z) * 2.f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1.f + u.y - r.x - f.z) * 2.f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1.f + f.z - r.x - u.y) * 2.f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q;
}

float QuatDot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Angle between two rotations, degrees.
float Angle(Quat a, Quat b) {
  const float d = std::min(std::fabs(QuatDot(a, b)), 1.f);
  return 2.f * std::acos(d) * kRadToDeg;
}

Quat Slerp(Quat a, Quat b, float t) {
  float d = QuatDot(a, b);
  if (d < 0.f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1.f - t;
  float wb = t;
  if (d < 0.9995f) {
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    wa = std::sin((1.f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  const float len = std::sqrt(QuatDot(q, q));
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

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
  const float t = std::clamp(movespeed * dt, 0.f, 1.f);
  self.SetPosition(self.Position() + (goal - self.Position()) * t);
}

void CamFollow::SelectCar() {
  moveto = engine().FindWithTag("PlayerCar");
  // The engine has no camera of its own: the scene's main camera carries the usual tag, and
  // a race scene without one looks through the kit's chase camera.
  GameObject* camera = engine().FindWithTag("MainCamera");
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
    if (gap.Length() > 0.f) {
      const Quat want = LookRotation(gap);
      const Quat now = self.Rotation();
      const float step = lookspeed * dt;
      const float left = Angle(now, want);
      self.SetRotation(left <= step || left == 0.f ? want : Slerp(now, want, step / left));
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
