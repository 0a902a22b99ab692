// torqueduke: the window game by default; --headless runs without a display, for the driver,
// scripts and automated play.

#include <fstream>
#include <iostream>

#include "app/driver.h"
#include "app/front_end.h"
#include "app/game.h"
#include "app/options.h"
#include "content/build_scenes.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = tdk::ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "torqueduke: " << error << "\n" << tdk::Usage();
    return 2;
  }
  const tdk::GameOptions& run = *options;
  tdk::Game game(run, tdk::BuildScenes());
  switch (run.mode) {
    case tdk::GameOptions::Mode::Driver: {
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
    case tdk::GameOptions::Mode::Screenshot: return tdk::CaptureScreenshot(game, run);
    case tdk::GameOptions::Mode::Play: break;
  }
  return run.headless ? game.RunHeadless() : tdk::RunWindow(game, run);
}
