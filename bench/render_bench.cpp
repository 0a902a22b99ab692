// The window front end's cost on the machine it runs on (Mesa's software renderer where
// there is no GPU): one frame of a race of seven cars, game step and drawing, at 720 × 1280.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/front_end.h"
#include "bench/bench_game.h"
#include "platform/render/frontend.h"
#include "platform/render/gl.h"
#include "state/keys.h"

namespace {

void BM_RaceFrameSevenCars720x1280(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  tdk::bench::BenchGame bench("render");
  tdk::Game& game = bench.game;
  std::string error;
  auto window = tdk::render::Window::Open({"bench", 720, 1280, true}, error);
  auto themes = tdk::LoadThemes(game.log);
  if (!window || !themes) {
    state.SkipWithError(window ? "the themes cannot be read" : error.c_str());
    return;
  }
  auto frontend = tdk::render::Frontend::Open(game.engine, std::move(window), std::move(*themes),
                                              tdk::SceneRoads(game.log), error);
  if (!frontend) {
    state.SkipWithError(error.c_str());
    return;
  }
  frontend->DrawOffscreen(720, 1280);
  game.store->Set(tdk::keys::currentmap, 0);
  game.store->Set(tdk::keys::stage, 1);  // six rivals
  game.store->Set(tdk::keys::fuel, 5);
  game.engine.LoadScene("ISTANBUL");
  frontend->SetDrawing(false);
  for (int frame = 0; frame < 30 * 15; ++frame) game.Step();  // into the race
  frontend->SetDrawing(true);
  for (auto _ : state) {
    game.Step();
    glFinish();  // the software renderer's threads have drawn the frame
  }
  state.counters["cars"] = frontend->Stats().cars;
  state.counters["post"] = frontend->Stats().post ? 1 : 0;
  state.SetLabel(frontend->Describe());
}
BENCHMARK(BM_RaceFrameSevenCars720x1280)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
