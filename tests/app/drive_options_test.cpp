/*
 * Parses command lines as the executable would, builds a game from the resulting options and reads
 * back the drive settings it offers as an engine service. The autopilot is on for headless and
 * screenshot runs, off in the window, and off whenever --no-autopilot is given, wherever it stands
 * among the arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "tests/support/headless_world.h"

namespace tdk {
namespace {

namespace fs = std::filesystem;

TEST(DriveOptions, PlayerCarDrivesItselfOnlyInHeadlessPlayUnlessTurnedOff) {
  struct Case {
    std::vector<const char*> args;
    bool autopilot;
  };
  const Case cases[] = {
      {{"--headless"}, true},
      {{"--headless", "--no-autopilot"}, false},
      {{"--no-autopilot", "--headless", "--driver"}, false},
      {{}, false},                           // the window: the player drives
      {{"--screenshot", "shot.png"}, true},  // a picture plays unattended
      {{"--screenshot", "shot.png", "--no-autopilot"}, false},
  };
  const fs::path dir = test::MakeTempFolder("drive");
  for (const Case& c : cases) {
    // The parser gets a full argv, program name first; the data folder keeps each case's files in
    // the temporary folder.
    std::vector<const char*> argv{"torqueduke", "--data-dir", dir.c_str()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string error;
    const auto options = ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
    ASSERT_TRUE(options.has_value()) << error;
    // No scenes are needed, as the services exist once the game is constructed.
    Game game(*options, SceneRegistry{});
    game.log.SetEcho(false);
    const auto* drive = game.engine.Service<kit::DriveSettings>();
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->autopilot, c.autopilot) << argv.size();
    ASSERT_NE(game.engine.Service<kit::Handling>(), nullptr);
    EXPECT_EQ(game.engine.Service<kit::Handling>()->preset, kit::HandlingPreset::Realistic);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tdk
