#pragma once
// Column-major 4 × 4 matrices for the GPU: placement, view and projection.

#include <array>
#include <cmath>

#include "platform/engine/math.h"

namespace tdk::render {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< column-major

  float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  friend bool operator==(const Mat4&, const Mat4&) = default;

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0.f;
        for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
        r.at(i, j) = s;
      }
    return r;
  }
  /// A point through the matrix, with the perspective divide.
  Vec3 TransformPoint(Vec3 p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return {x / w, y / w, z / w};
  }

  /// Translation, rotation and scale, applied scale first.
  static Mat4 Pose(Vec3 position, Quat q, Vec3 scale = {1.f, 1.f, 1.f}) {
    const Vec3 x = q * Vec3{scale.x, 0.f, 0.f};
    const Vec3 y = q * Vec3{0.f, scale.y, 0.f};
    const Vec3 z = q * Vec3{0.f, 0.f, scale.z};
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
           z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return r;
  }
  /// The inverse of a rigid pose (rotation and translation only).
  static Mat4 InversePose(Vec3 position, Quat q) {
    const Quat inv = q.Inverse();
    const Vec3 t = inv * (position * -1.f);
    return Pose(t, inv);
  }
  /// Perspective looking down -z (GL convention); `fovY` in degrees.
  static Mat4 Perspective(float fovY, float aspect, float nearPlane, float farPlane) {
    const float f = 1.f / std::tan(fovY * 0.00872664626f);
    Mat4 r;
    r.m = {f / aspect,
           0,
           0,
           0,
           0,
           f,
           0,
           0,
           0,
           0,
           (farPlane + nearPlane) / (nearPlane - farPlane),
           -1,
           0,
           0,
           2.f * farPlane * nearPlane / (nearPlane - farPlane),
           0};
    return r;
  }
  /// General inverse (cofactors); the identity for a singular matrix.
  Mat4 Inverse() const;
};

}  // namespace tdk::render
