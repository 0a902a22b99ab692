// A whole headless race of a full career stage (six rivals), from the scene load to the
// result panel: how many times faster than real time the game simulates it.

#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "state/keys.h"

namespace {

void BM_HeadlessRaceSixRivals(benchmark::State& state) {
  tdk::bench::BenchGame bench("race");
  tdk::Game& game = bench.game;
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
}
BENCHMARK(BM_HeadlessRaceSixRivals)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
