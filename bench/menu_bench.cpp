// Opening the main menu: the scene assembled, every component started and the first
// frames run, as on each return from a race.

#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "state/keys.h"

namespace {

void BM_OpenMainMenu(benchmark::State& state) {
  tdk::bench::BenchGame bench("menu");
  tdk::Game& game = bench.game;
  game.store->Set(tdk::keys::first, 1);
  for (auto _ : state) {
    game.engine.LoadScene("MENU");
    game.Step();  // the load
    game.Step();  // the starts
  }
}
BENCHMARK(BM_OpenMainMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
