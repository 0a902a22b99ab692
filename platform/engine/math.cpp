#include "platform/engine/math.h"

#include <algorithm>

namespace tdk {

namespace {

constexpr float kRadToDeg = 57.2957795f;

Vec3 Normalized(Vec3 v) {
  const float len = v.Length();
  return len > 0.f ? v * (1.f / len) : v;
}

float QuatDot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Degrees brought into 0..360.
float Wrapped(float degrees) {
  const float w = std::fmod(degrees, 360.f);
  return w < 0.f ? w + 360.f : w;
}

}  // namespace

Vec3 Quat::EulerAngles() const {
  // Euler() applies z, then x, then y: q = Y · X · Z.
  const float sinPitch = std::clamp(2.f * (w * x - y * z), -1.f, 1.f);
  const float pitch = std::asin(sinPitch);
  const float yaw = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
  const float roll = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
  return {Wrapped(pitch * kRadToDeg), Wrapped(yaw * kRadToDeg), Wrapped(roll * kRadToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  if (forward.Length() == 0.f) return {};
  const Vec3 f = Normalized(forward);
  Vec3 r = Cross(up, f);
  if (r.Length() < 1e-6f) r = {1.f, 0.f, 0.f};  // looking straight along `up`
  r = Normalized(r);
  const Vec3 u = Cross(f, r);
  // Columns r, u, f of the rotation matrix, to a quaternion.
  const float trace = r.x + u.y + f.z;
  if (trace > 0.f) {
    const float s = std::sqrt(trace + 1.f) * 2.f;
    return {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  }
  if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.f + r.x - u.y - f.z) * 2.f;
    return {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  }
  if (u.y > f.z) {
    const float s = std::sqrt(1.f + u.y - r.x - f.z) * 2.f;
    return {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  }
  const float s = std::sqrt(1.f + f.z - r.x - u.y) * 2.f;
  return {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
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
  const Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  const float len = std::sqrt(QuatDot(q, q));
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

float Quat::Angle(Quat a, Quat b) {
  // From the turn between them, not acos of their dot: near 1 a float dot cannot tell angles
  // under about 0.04 degrees apart.
  const Quat r = a.Inverse() * b;
  const float sine = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.f * std::atan2(sine, std::fabs(r.w)) * kRadToDeg;
}

}  // namespace tdk
