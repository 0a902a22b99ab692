// The gamepad as the front end feeds it: sticks and triggers held within their ranges,
// buttons with the same frame edges as keys, and a pad pulled out leaving nothing held.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/engine/input.h"

namespace tdk {
namespace {

TEST(Gamepad, AxesHoldTheirValueWithinTheirRange) {
  struct Case {
    GamepadAxis axis;
    float fed;
    float read;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {GamepadAxis::LeftX, -0.4f, -0.4f},      {GamepadAxis::LeftX, -3.f, -1.f},
      {GamepadAxis::LeftY, 1.5f, 1.f},         {GamepadAxis::RightX, inf, 1.f},
      {GamepadAxis::RightY, -inf, -1.f},       {GamepadAxis::LeftX, nan, 0.f},
      {GamepadAxis::RightTrigger, 0.7f, 0.7f}, {GamepadAxis::RightTrigger, -0.5f, 0.f},
      {GamepadAxis::LeftTrigger, 2.f, 1.f},    {GamepadAxis::LeftTrigger, nan, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GamepadAxisName(c.axis)) + " " + std::to_string(c.fed));
    Input in;
    in.SetGamepadAxis(c.axis, c.fed);
    for (int frame = 0; frame < 3; ++frame) {  // held until changed, across frames
      in.BeginFrame();
      EXPECT_EQ(in.GetGamepadAxis(c.axis), c.read);
      EXPECT_EQ(in.GetAxis(GamepadAxisName(c.axis)), c.read);  // what the driver reads
      in.EndFrame();
    }
  }
}

TEST(Gamepad, ButtonsGoDownAndUpAsKeysDo) {
  Input in;
  in.SetGamepadConnected(true);
  in.SetGamepadButton(GamepadButton::Start, true);
  in.BeginFrame();
  EXPECT_TRUE(in.GetGamepadButtonDown(GamepadButton::Start));
  EXPECT_TRUE(in.GetGamepadButton(GamepadButton::Start));
  EXPECT_FALSE(in.GetGamepadButton(GamepadButton::A));
  EXPECT_TRUE(in.GetKey("Gamepad Start"));  // the name the driver's keys use
  in.EndFrame();
  in.BeginFrame();
  EXPECT_FALSE(in.GetGamepadButtonDown(GamepadButton::Start));
  EXPECT_TRUE(in.GetGamepadButton(GamepadButton::Start));
  in.EndFrame();
  in.SetGamepadButton(GamepadButton::Start, false);
  in.BeginFrame();
  EXPECT_FALSE(in.GetGamepadButton(GamepadButton::Start));
  EXPECT_TRUE(in.GetKeyUp("Gamepad Start"));
}

TEST(Gamepad, PullingThePadOutReleasesItsButtonsAndCentresItsAxes) {
  Input in;
  in.SetGamepadConnected(true);
  in.SetGamepadAxis(GamepadAxis::RightTrigger, 1.f);
  in.SetGamepadAxis(GamepadAxis::LeftX, -0.8f);
  in.SetGamepadButton(GamepadButton::A, true);
  in.SetAxis("Horizontal", 0.5f);  // not the pad's
  in.SetKey("W", true);
  in.BeginFrame();
  in.EndFrame();
  ASSERT_TRUE(in.GamepadConnected());
  in.SetGamepadConnected(false);
  in.BeginFrame();
  EXPECT_FALSE(in.GamepadConnected());
  EXPECT_EQ(in.GetGamepadAxis(GamepadAxis::RightTrigger), 0.f);
  EXPECT_EQ(in.GetGamepadAxis(GamepadAxis::LeftX), 0.f);
  EXPECT_FALSE(in.GetGamepadButton(GamepadButton::A));
  EXPECT_TRUE(in.GetKeyUp("Gamepad A"));  // released, as a lifted key is
  EXPECT_EQ(in.GetAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(in.GetKey("W"));
}

}  // namespace
}  // namespace tdk
