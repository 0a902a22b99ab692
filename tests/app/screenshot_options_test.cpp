// The screenshot's options: what they set, and the values they refuse.

#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace tdk {
namespace {

std::optional<GameOptions> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "torqueduke");
  return ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(ScreenshotOptions, SetTheFileSceneTimePressesAndSize) {
  std::string error;
  const auto o = Parse({"--screenshot", "a.png", "--scene", "NUUK", "--after", "2.5", "--press",
                        "Canvas/Home/Race", "--size", "180x320", "--press", "menu.ContinueStage"},
                       error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_EQ(o->mode, GameOptions::Mode::Screenshot);
  EXPECT_EQ(o->shot.file, "a.png");
  EXPECT_EQ(o->shot.scene, "NUUK");
  EXPECT_FLOAT_EQ(o->shot.after, 2.5f);
  EXPECT_EQ(o->shot.presses, (std::vector<std::string>{"Canvas/Home/Race", "menu.ContinueStage"}))
      << "in the order given";
  EXPECT_EQ(o->shot.width, 180);
  EXPECT_EQ(o->shot.height, 320);
  const auto plain = Parse({"--screenshot", "b.png"}, error);
  ASSERT_TRUE(plain.has_value()) << error;
  EXPECT_EQ(plain->shot.scene, "");  // the first scene of the build
  EXPECT_EQ(plain->shot.width, 450);
  EXPECT_EQ(plain->shot.height, 800);
  EXPECT_TRUE(plain->shot.presses.empty());
  const auto window = Parse({"--size", "720x1280"}, error);  // the window's size
  ASSERT_TRUE(window.has_value()) << error;
  EXPECT_EQ(window->mode, GameOptions::Mode::Play);
  EXPECT_EQ(window->shot.width, 720);
  EXPECT_TRUE(window->shot.sized);
  EXPECT_FALSE(plain->shot.sized) << "without --size the headless screen keeps 720 x 1280";
  const auto headless = Parse({"--headless", "--driver", "--size", "1080x2400"}, error);
  ASSERT_TRUE(headless.has_value()) << error;
  EXPECT_TRUE(headless->shot.sized);
  EXPECT_EQ(headless->shot.height, 2400);
}

TEST(ScreenshotOptions, RefuseBadValues) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--screenshot", "a.png", "--after", "-1"}, "--after takes seconds from 0 to 3600"},
      {{"--screenshot", "a.png", "--after", "nan"}, "--after takes seconds from 0 to 3600"},
      {{"--screenshot", "a.png", "--after", "5s"}, "--after takes seconds from 0 to 3600"},
      {{"--screenshot", "a.png", "--size", "180"}, "--size takes WxH, each from 16 to 4096"},
      {{"--screenshot", "a.png", "--size", "8x8"}, "--size takes WxH, each from 16 to 4096"},
      {{"--screenshot", "a.png", "--size", "100x99999"}, "--size takes WxH, each from 16 to 4096"},
      {{"--screenshot", "a.png", "--size", "axb"}, "--size takes WxH, each from 16 to 4096"},
      {{"--screenshot", "a.png", "--press"}, "--press needs a value"},
      {{"--scene", "MENU"}, "--scene, --after and --press go with --screenshot"},
      {{"--headless", "--after", "3"}, "--scene, --after and --press go with --screenshot"},
      {{"--press", "Canvas/Home/Race"}, "--scene, --after and --press go with --screenshot"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error).has_value()) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace tdk
