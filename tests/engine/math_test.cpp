// The angle between two rotations holds down to small turns, both ways round the sphere.

#include "platform/engine/math.h"

#include <gtest/gtest.h>

namespace tdk::test {
namespace {

TEST(QuatAngle, TheTurnBetweenTwoRotationsIsMeasuredFromTinyToHalfAround) {
  const Quat base = Quat::AngleAxis(37.f, {0.3f, 1.f, -0.2f});
  struct Case {
    float degrees;
    Vec3 axis;
    float tolerance;  // degrees
  };
  const Case cases[] = {
      {0.f, {0.f, 1.f, 0.f}, 1e-4f},   {0.002f, {1.f, 0.f, 0.f}, 2e-4f},
      {0.01f, {0.f, 0.f, 1.f}, 5e-4f}, {0.03f, {0.f, 1.f, 0.f}, 5e-4f},
      {5.f, {1.f, 0.f, 0.f}, 1e-3f},   {179.f, {0.f, 1.f, 0.f}, 1e-2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const Quat turned = base * Quat::AngleAxis(c.degrees, c.axis);
    EXPECT_NEAR(Quat::Angle(base, turned), c.degrees, c.tolerance);
    EXPECT_NEAR(Quat::Angle(turned, base), c.degrees, c.tolerance);
    // q and -q are the same rotation.
    const Quat flipped{-turned.x, -turned.y, -turned.z, -turned.w};
    EXPECT_NEAR(Quat::Angle(base, flipped), c.degrees, c.tolerance);
  }
}

}  // namespace
}  // namespace tdk::test
