// Opening the main menu: the scene assembled, every component started and the first
// frames run, as on each return from a race.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game.h"
#include "content/build_scenes.h"
#include "state/keys.h"

namespace {

namespace fs = std::filesystem;

void BM_OpenMainMenu(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "tdk-menu-bench";
  fs::create_directories(dir);
  tdk::GameOptions options;
  options.headless = true;
  options.dataDir = dir;
  options.seed = 3;
  options.settingsFile = fs::path(TDK_CONTENT_DIR) / "data" / "settings.json";
  tdk::Game game(options, tdk::BuildScenes());
  game.log.SetEcho(false);
  game.store->Set(tdk::keys::first, 1);
  for (auto _ : state) {
    game.engine.LoadScene("MENU");
    game.Step();  // the load
    game.Step();  // the starts
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenMainMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
