// The window front end's cost on the machine it runs on (Mesa's software renderer where
// there is no GPU): one frame, game step and drawing, of a race of seven cars at 720 × 1280
// and of the main menu at the window's 450 × 800. The CPU figure counts every thread, the
// renderer's own included.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/front_end.h"
#include "bench/bench_game.h"
#include "platform/render/frontend.h"
#include "platform/render/gl.h"
#include "state/keys.h"

namespace {

// Plays `scene` for `seconds` undrawn, then times drawn frames of `width` × `height`.
void DrawnFrames(benchmark::State& state, const char* scene, float seconds, int width, int height) {
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  tdk::bench::BenchGame bench("render");
  tdk::Game& game = bench.game;
  std::string error;
  auto window = tdk::render::Window::Open({"bench", width, height, true}, error);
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
  frontend->DrawOffscreen(width, height);
  game.store->Set(tdk::keys::first, 1);
  game.store->Set(tdk::keys::currentmap, 0);
  game.store->Set(tdk::keys::stage, 1);  // six rivals
  game.store->Set(tdk::keys::fuel, 5);
  game.engine.LoadScene(scene);
  frontend->SetDrawing(false);
  for (int frame = 0; frame < static_cast<int>(seconds * 30.f); ++frame) game.Step();
  frontend->SetDrawing(true);
  for (auto _ : state) {
    game.Step();
    glFinish();  // the software renderer's threads have drawn the frame
  }
  state.counters["cars"] = frontend->Stats().cars;
  state.counters["shapes"] = frontend->Stats().shapes;
  state.counters["draws"] = frontend->Stats().drawCalls;
  state.counters["patches"] = frontend->Stats().sceneryChunks;
  state.counters["post"] = frontend->Stats().post ? 1 : 0;
  state.SetLabel(frontend->Describe());
}

void BM_RaceFrameSevenCars720x1280(benchmark::State& state) {
  DrawnFrames(state, "ISTANBUL", 15.f, 720, 1280);
}
BENCHMARK(BM_RaceFrameSevenCars720x1280)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_MenuFrame450x800(benchmark::State& state) { DrawnFrames(state, "MENU", 3.f, 450, 800); }
BENCHMARK(BM_MenuFrame450x800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
