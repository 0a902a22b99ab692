#pragma once
// Small value types of the scene: vectors, rotations, colours.

#include <cmath>
#include <cstdint>

namespace tdk {

/// 2D vector (interface positions, touch points).
struct Vec2 {
  float x = 0.f;  ///< first axis
  float y = 0.f;  ///< second axis
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

/// Axis-aligned rectangle: lower-left corner and size (interface and screen rectangles).
struct Rect {
  float x = 0.f;       ///< left edge
  float y = 0.f;       ///< bottom edge
  float width = 0.f;   ///< extent to the right
  float height = 0.f;  ///< extent upwards
  float Right() const { return x + width; }
  float Top() const { return y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// True when `p` lies inside or on the edge.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= Right() && p.y >= y && p.y <= Top(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// 3D vector (positions, directions, scales).
struct Vec3 {
  float x = 0.f;  ///< right
  float y = 0.f;  ///< up
  float z = 0.f;  ///< forward
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  /// Length of the vector.
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// Dot product.
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// Cross product.
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// Unit quaternion rotation.
struct Quat {
  float x = 0.f;  ///< imaginary i
  float y = 0.f;  ///< imaginary j
  float z = 0.f;  ///< imaginary k
  float w = 1.f;  ///< real part
  friend bool operator==(Quat a, Quat b) = default;

  /// Rotation by `degrees` about `axis` (normalised here).
  static Quat AngleAxis(float degrees, Vec3 axis) {
    const float len = axis.Length();
    if (len == 0.f) return {};
    const float half = degrees * 0.00872664626f;  // pi / 360
    const float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
  }
  /// Rotation from Euler angles in degrees, applied z, then x, then y.
  static Quat Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
           AngleAxis(degrees.z, {0, 0, 1});
  }
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * 2.f;
    return v + t * q.w + Cross(u, t);
  }
  /// The inverse rotation.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  /// The Euler angles (degrees, each in 0..360) that Euler() turns back into this rotation.
  Vec3 EulerAngles() const;
  /// Rotation whose forward (+z) axis points along `forward`, keeping `up` as near up as it
  /// can; the identity for a zero `forward`.
  static Quat LookRotation(Vec3 forward, Vec3 up = {0.f, 1.f, 0.f});
  /// Spherical interpolation from `a` (t = 0) to `b` (t = 1) the short way round.
  static Quat Slerp(Quat a, Quat b, float t);
  /// Angle between two rotations, degrees.
  static float Angle(Quat a, Quat b);
};

/// Opaque-by-default colour, 0-255 per channel.
struct Color {
  std::uint8_t r = 255;  ///< red
  std::uint8_t g = 255;  ///< green
  std::uint8_t b = 255;  ///< blue
  std::uint8_t a = 255;  ///< alpha
  friend bool operator==(Color a, Color b) = default;
};

}  // namespace tdk
