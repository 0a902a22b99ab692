#pragma once
// Command-line options of the torqueduke executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tdk {

struct GameOptions {
  enum class Mode { Play, Driver, Script, Race, Autoplay, Screenshot };
  bool headless = false;                                      ///< never open a display
  std::optional<std::filesystem::path> dataDir;               ///< --data-dir
  std::optional<std::uint32_t> seed;                          ///< --seed
  int fps = 30;                                               ///< headless frames per second
  std::vector<std::pair<std::string, std::string>> settings;  ///< --set name=value
  Mode mode = Mode::Play;                                     ///< what to run
  std::filesystem::path script;                               ///< --script FILE
  std::filesystem::path settingsFile;                         ///< settings.json to read
  bool autopilot = true;  ///< headless: the player's car drives itself (--no-autopilot: off)
  std::string raceMap;    ///< --race MAP: the map scene of the one race
  int raceStage = 0;      ///< --stage N: its career stage
  int autoplayRaces = 0;  ///< --autoplay N: career races the bot plays
  /// --screenshot FILE [--scene NAME] [--after SECONDS] [--press NAME]... [--size WxH]: one
  /// picture, no display.
  struct Shot {
    std::filesystem::path file;        ///< PNG written
    std::string scene;                 ///< scene loaded first; empty: the first of the build
    float after = 0.f;                 ///< seconds of game time played before the picture
    std::vector<std::string> presses;  ///< buttons pressed in turn after those seconds
    int width = 450;                   ///< pixels (--size: also the headless screen's)
    int height = 800;
    bool sized = false;  ///< --size was given; headless, the screen takes it (else 720 × 1280)
  } shot;
};

/// Exit status of a game that found its data folder held by another one (2: a bad command line).
inline constexpr int kFolderInUseStatus = 3;

/// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<GameOptions> ParseOptions(int argc, const char* const* argv, std::string& error);
/// The usage text.
std::string Usage();

}  // namespace tdk
