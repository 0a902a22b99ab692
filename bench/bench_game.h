#pragma once
// A headless game over the build's scenes and the authored settings, in a scratch data
// folder removed afterwards.

#include <filesystem>
#include <string>

#include "app/game.h"
#include "content/build_scenes.h"

namespace tdk::bench {

struct BenchGame {
  explicit BenchGame(const std::string& tag)
      : dir(std::filesystem::temp_directory_path() / ("tdk-" + tag + "-bench")),
        game(Options(dir), BuildScenes()) {
    game.log.SetEcho(false);
  }
  ~BenchGame() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::filesystem::path dir;
  Game game;

 private:
  static GameOptions Options(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    GameOptions options;
    options.headless = true;
    options.dataDir = folder;
    options.seed = 3;
    options.settingsFile = std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json";
    return options;
  }
};

}  // namespace tdk::bench
