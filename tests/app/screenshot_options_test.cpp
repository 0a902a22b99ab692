// The command line: what each option sets, the screenshot's among them, and the lines refused
// with their reasons.

#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace tdk {
namespace {

// The words of one command line go in as main would get them, with a program name put in front,
// since ParseOptions takes a count and an argv-style array. The vector is taken by value, so the
// insert leaves a test's case table as it was. No null pointer closes the array as it does main's:
// the count alone marks its end.
std::optional<GameOptions> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "torqueduke");
  return ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(ScreenshotOptions, SetTheFileSceneTimePressesAndSize) {
  std::string error;
  // --press is given twice with --size in between: both values are collected into one list, where
  // a later one does not replace an earlier one.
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
  // Width and height hold 450 x 800 even when no --size is given, so the numbers alone can't tell
  // a chosen size from the default; shot.sized does, false here and true for the two lines below
  // that carry --size.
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
  // By comparison nan is neither below 0 nor above 3600, so a check made of those two tests alone
  // would let it through; 5s is a number with text after it. 100x99999 has a fitting width, which
  // shows that the height is held to the range by itself. --headless does not stand in for
  // --screenshot: with --after 3 it is refused too.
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
    // A new string for each case, so that a reason left by the case before can't pass for this
    // one's.
    std::string error;
    EXPECT_FALSE(Parse(c.args, error).has_value()) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(CommandLine, EachOptionSetsItsPart) {
  std::string error;
  // 4294967295 is the greatest unsigned 32-bit value and would not fit a signed one. url=a=b is
  // split at its first equals sign, into the name url and the value a=b, so a value may hold that
  // sign itself.
  const auto o = Parse({"--headless", "--data-dir", "/tmp/d", "--seed", "4294967295", "--fps", "60",
                        "--set", "speedUnit=mph", "--set", "url=a=b", "--settings", "s.json",
                        "--no-autopilot", "--race", "nuuk", "--stage", "11"},
                       error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->seed, 4294967295u);
  EXPECT_EQ(o->fps, 60);
  EXPECT_EQ(o->settings, (std::vector<std::pair<std::string, std::string>>{{"speedUnit", "mph"},
                                                                           {"url", "a=b"}}));
  EXPECT_EQ(o->settingsFile, "s.json");
  EXPECT_FALSE(o->autopilot);
  EXPECT_EQ(o->mode, GameOptions::Mode::Race);
  EXPECT_EQ(o->raceMap, "nuuk");
  EXPECT_EQ(o->raceStage, 11);
  const auto script = Parse({"--headless", "--script", "s.jsonl"}, error);
  ASSERT_TRUE(script.has_value()) << error;
  EXPECT_EQ(script->mode, GameOptions::Mode::Script);
  EXPECT_EQ(script->script, "s.jsonl");
  // --headless comes after --autoplay here, so whether it is missing can only be judged once the
  // whole line is read.
  const auto autoplay = Parse({"--autoplay", "3", "--headless"}, error);
  ASSERT_TRUE(autoplay.has_value()) << error;
  EXPECT_EQ(autoplay->mode, GameOptions::Mode::Autoplay);
  EXPECT_EQ(autoplay->autoplayRaces, 3);
  const auto driver = Parse({"--driver"}, error);  // the window's driver needs no --headless
  ASSERT_TRUE(driver.has_value()) << error;
  EXPECT_EQ(driver->mode, GameOptions::Mode::Driver);
}

TEST(CommandLine, RefusesWithTheReason) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // A bad value is reported before a bad combination: --autoplay 0 stands without --headless, yet
  // the reason given is its range, and a bare --stage is told of its missing value, not of --race.
  // Numbers out of range lie just past their limits, as 0 and 10001 do for 1 to 10000.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--headless", "-x"}, "unknown option -x"},
      {{"--stage"}, "--stage needs a value"},
      {{"--headless", "--race", "ISTANBUL", "--stage", "x"}, "--stage takes a whole number"},
      {{"--autoplay", "0"}, "--autoplay takes a number of races from 1 to 10000"},
      {{"--autoplay", "10001"}, "--autoplay takes a number of races from 1 to 10000"},
      {{"--fps", "0"}, "--fps takes a whole number from 1 to 1000"},
      {{"--fps", "30fps"}, "--fps takes a whole number from 1 to 1000"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--set", "=a"}, "--set takes name=value"},
      {{"--set", "name"}, "--set takes name=value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--script", "s.jsonl"}, "--script, --race and --autoplay need --headless"},
      {{"--autoplay", "2"}, "--script, --race and --autoplay need --headless"},
      {{"--headless", "--race", "ISTANBUL"}, "--race MAP and --stage N go together"},
      {{"--headless", "--stage", "3"}, "--race MAP and --stage N go together"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error).has_value()) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace tdk
