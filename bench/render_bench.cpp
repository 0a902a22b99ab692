// The window front end's cost on the machine it runs on (Mesa's software renderer where
// there is no GPU): one frame, game step, world and interface, of a race of seven cars at
// 720 × 1280 and of the main menu at the window's 450 × 800, drawn, of the menu left
// alone, where nothing changes from frame to frame, and of the menu while its camera turns. The CPU
// figure counts every thread, the renderer's own included.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/window/front_end.h"
#include "bench/bench_game.h"
#include "platform/engine/engine.h"
#include "platform/render/frontend.h"
#include "platform/render/gl.h"
#include "platform/render/ui_pass.h"
#include "state/keys.h"

namespace {

// How the timed frames come to be drawn.
enum class Drawn {
  Always,     // each frame, whether or not it changed (as when the interface moves)
  IfChanged,  // only when the picture would change
  Turning,    // each frame, with the camera turned a little further (as a drag turns it)
};

// Plays `scene` for `seconds` undrawn, then times frames of `width` × `height`, drawn as
// `drawn` says.
void Frames(benchmark::State& state, const char* scene, float seconds, int width, int height,
            Drawn drawn) {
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
  tdk::render::UiPass ui;
  frontend->AddOverlay([&](int w, int h) { return ui.Prepare(game.engine, w, h); },
                       [&](int, int) { ui.Render(); });
  game.store->Set(tdk::keys::first, 1);
  game.store->Set(tdk::keys::currentmap, 0);
  game.store->Set(tdk::keys::stage, 1);  // six rivals
  game.store->Set(tdk::keys::fuel, 5);
  game.engine.LoadScene(scene);
  frontend->SetDrawing(false);
  for (int frame = 0; frame < static_cast<int>(seconds * 30.f); ++frame) game.Step();
  frontend->SetDrawing(true);
  long frames = 0, pictures = 0, reused = 0;
  for (auto _ : state) {
    if (drawn != Drawn::IfChanged) frontend->Redraw();
    if (tdk::GameObject* eye = game.engine.FindWithTag("MainCamera");
        eye != nullptr && drawn == Drawn::Turning)
      eye->transform().localRotation =
          tdk::Quat::Euler({8.f, static_cast<float>(frames % 360), 0.f});
    game.Step();
    glFinish();  // the software renderer's threads have drawn the frame
    ++frames;
    pictures += frontend->Drew() ? 1 : 0;
    reused += frontend->Drew() && frontend->Stats().reused ? 1 : 0;
  }
  const double iterations =
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["drawn"] = static_cast<double>(pictures) / iterations;
  // Of the frames, those whose world was copied from the kept picture of a still one.
  state.counters["reused"] = static_cast<double>(reused) / iterations;
  state.counters["cars"] = frontend->Stats().cars;
  state.counters["shapes"] = frontend->Stats().shapes;
  state.counters["draws"] = frontend->Stats().drawCalls;
  state.counters["patches"] = frontend->Stats().sceneryChunks;
  state.counters["post"] = frontend->Stats().post ? 1 : 0;
  state.counters["quads"] = ui.Quads();
  state.SetLabel(frontend->Describe());
}

void BM_RaceFrameSevenCars720x1280(benchmark::State& state) {
  Frames(state, "ISTANBUL", 15.f, 720, 1280, Drawn::Always);
}
// The same stretch of the race for every build, 15 s to 20 s: a faster frame must not reach
// another part of the track.
BENCHMARK(BM_RaceFrameSevenCars720x1280)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_MenuFrame450x800(benchmark::State& state) {
  Frames(state, "MENU", 3.f, 450, 800, Drawn::Always);
}
BENCHMARK(BM_MenuFrame450x800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_IdleMenuFrame450x800(benchmark::State& state) {
  Frames(state, "MENU", 3.f, 450, 800, Drawn::IfChanged);
}
BENCHMARK(BM_IdleMenuFrame450x800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The menu while its camera turns (a drag turns it round the car): the world changes every
// frame.
void BM_MenuFrameTurning450x800(benchmark::State& state) {
  Frames(state, "MENU", 3.f, 450, 800, Drawn::Turning);
}
BENCHMARK(BM_MenuFrameTurning450x800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
