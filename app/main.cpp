// torqueduke: the window game by default; --headless runs without a display, for the driver,
// scripts and automated play.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "app/autoplay.h"
#include "app/driver.h"
#include "app/game.h"
#include "app/options.h"
#include "app/race_runner.h"
#include "app/window_module.h"
#include "content/build_scenes.h"
#include "platform/engine/data_folder.h"

namespace {

// A race run without a data folder of its own leaves the player's saved game alone.
struct ScratchFolder {
  std::filesystem::path path;
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Opens the window module for a window or a picture; 1 (as a window that cannot open) when
// the module is missing.
int InWindow(tdk::Game& game, const tdk::GameOptions& run) {
  std::string error;
  const auto module = tdk::WindowModule::Load(error);
  if (!module) {
    game.log.Error("Window: the window module cannot be loaded: " + error);
    return 1;
  }
  return run.mode == tdk::GameOptions::Mode::Screenshot ? module->captureScreenshot(game, run)
                                                        : module->runWindow(game, run);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = tdk::ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "torqueduke: " << error << "\n" << tdk::Usage();
    return 2;
  }
  tdk::GameOptions run = *options;
  std::optional<int> raceMap;
  ScratchFolder scratch;
  if (run.mode == tdk::GameOptions::Mode::Race) {
    raceMap = tdk::RaceMapIndex(run.raceMap, run.raceStage, error);
    if (!raceMap) {
      std::cerr << "torqueduke: " << error << "\n";
      return 2;
    }
    if (!run.dataDir) {
      scratch.path = std::filesystem::temp_directory_path() /
                     ("torqueduke-race-" + std::to_string(std::random_device{}()));
      run.dataDir = scratch.path;
    }
  }
  // Two games on one folder would each overwrite the other's purchases and claims; the
  // second one goes before it touches anything.
  run.dataDir = tdk::ResolveDataFolder(run.dataDir);
  const tdk::DataFolderLock lock(*run.dataDir);
  if (!lock.Taken()) {
    std::cerr << "torqueduke: " << lock.Problem() << "\n";
    return tdk::kFolderInUseStatus;
  }
  tdk::Game game(run, tdk::BuildScenes());
  switch (run.mode) {
    case tdk::GameOptions::Mode::Driver: {
      if (!run.headless) return InWindow(game, run);
      tdk::Driver driver(game);
      return driver.Run(std::cin, std::cout);
    }
    case tdk::GameOptions::Mode::Script: {
      std::ifstream script(run.script);
      if (!script) {
        std::cerr << "torqueduke: cannot read " << run.script << "\n";
        return 2;
      }
      tdk::Driver driver(game);
      return driver.Run(script, std::cout);
    }
    case tdk::GameOptions::Mode::Race:
      tdk::PrintRace(tdk::RunRace(game, *raceMap, run.raceStage), std::cout);
      return 0;
    case tdk::GameOptions::Mode::Autoplay: return tdk::Autoplay(game, run.autoplayRaces, std::cout);
    case tdk::GameOptions::Mode::Screenshot: return InWindow(game, run);
    case tdk::GameOptions::Mode::Play: break;
  }
  return run.headless ? game.RunHeadless() : InWindow(game, run);
}
