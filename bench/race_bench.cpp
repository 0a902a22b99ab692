// A whole headless race of a full career stage (six rivals), from the scene load to the
// result panel: how many times faster than real time the game simulates it.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game.h"
#include "content/build_scenes.h"
#include "state/keys.h"

namespace {

namespace fs = std::filesystem;

void BM_HeadlessRaceSixRivals(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "tdk-race-bench";
  fs::create_directories(dir);
  tdk::GameOptions options;
  options.headless = true;
  options.dataDir = dir;
  options.seed = 3;
  options.settingsFile = fs::path(TDK_CONTENT_DIR) / "data" / "settings.json";
  tdk::Game game(options, tdk::BuildScenes());
  game.log.SetEcho(false);
  double simulated = 0.0;
  for (auto _ : state) {
    game.store->Set(tdk::keys::currentmap, 0);
    game.store->Set(tdk::keys::stage, 1);
    game.store->Set(tdk::keys::fuel, 5);
    game.engine.LoadScene("ISTANBUL");
    const double begin = game.engine.time().unscaledTimeExact();
    for (int frame = 0; frame < 30 * 300; ++frame) {
      game.Step();
      tdk::GameObject* win = game.engine.FindByPath("Canvas/Victory");
      tdk::GameObject* lose = game.engine.FindByPath("Canvas/Lose");
      if ((win != nullptr && win->ActiveSelf()) || (lose != nullptr && lose->ActiveSelf())) break;
    }
    simulated += game.engine.time().unscaledTimeExact() - begin;
  }
  state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessRaceSixRivals)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
