#include "app/window/front_end.h"

#include <cmath>
#include <iostream>

#include "app/button_lookup.h"
#include "app/driver.h"
#include "platform/render/audio_output.h"
#include "platform/render/frontend.h"
#include "platform/render/png_file.h"
#include "platform/render/ui_pass.h"
#include "state/map_table.h"

namespace tdk {

namespace {

// Exit status of a capture that found no GL context at all (the tests skip on it).
constexpr int kNoContext = 3;

std::unique_ptr<render::Window> OpenWindow(const GameOptions& options, bool hidden,
                                           std::string& error) {
  render::WindowOptions window;
  window.width = options.shot.width;
  window.height = options.shot.height;
  window.hidden = hidden;
  return render::Window::Open(window, error);
}

// The world pass with the interface drawn over it (and, for the window, the sound).
struct Presentation {
  std::unique_ptr<render::Frontend> frontend;
  std::unique_ptr<render::UiPass> ui;
  std::unique_ptr<render::AudioOutput> audio;
  explicit operator bool() const { return frontend != nullptr; }
};

Presentation OpenFrontend(Game& game, std::unique_ptr<render::Window> window, bool sound,
                          std::string& error) {
  Presentation p;
  auto themes = LoadThemes(game.log);
  if (!themes) {
    error = "the themes cannot be read";
    return p;
  }
  p.frontend = render::Frontend::Open(game.engine, std::move(window), std::move(*themes),
                                      SceneRoads(game.log), error);
  if (!p.frontend) return p;
  p.ui = std::make_unique<render::UiPass>();
  p.ui->SetPictures(&p.frontend->Pictures());
  // The maps' cards are the menu's costliest pictures: the boot screen draws them while it
  // waits, a card a frame, so the menu opens without a stall.
  for (const MapInfo& map : kMaps) {
    game.engine.AddPreload([book = &p.frontend->Pictures(),
                            name = "map-" + std::string(map.scene)] { book->Find(name); });
  }
  p.frontend->AddOverlay(
      [&engine = game.engine, ui = p.ui.get()](int w, int h) { return ui->Prepare(engine, w, h); },
      [ui = p.ui.get()](int, int) { ui->Render(); });
  if (sound) {
    p.audio = std::make_unique<render::AudioOutput>(game.engine);
    p.frontend->AddFrameTask([audio = p.audio.get()] { audio->Update(); });
  }
  return p;
}

}  // namespace

namespace {

// The driver's session in the window: its frames are the window's, its pictures the frames
// drawn there.
int RunDriven(Game& game, render::Frontend& frontend) {
  game.log.Info("Window: OpenGL " + frontend.Describe() + ", driven from standard input");
  // A test clicking into another window must not stop the game it drives.
  frontend.HoldWhenUnfocused(false);
  Driver driver(game);
  driver.SetPace({[&frontend](bool drawn) {
                    if (drawn) frontend.Redraw();
                    return frontend.Frame();
                  },
                  [&frontend](const std::filesystem::path& file) -> std::string {
                    std::vector<std::uint8_t> pixels;
                    if (!frontend.Frame(&pixels)) return "the window was closed";
                    if (pixels.empty()) return "the frame was not drawn";
                    int width = 0, height = 0;
                    frontend.FrameSize(width, height);
                    std::string error;
                    if (!render::WritePng(file, width, height, pixels, error)) return error;
                    return "";
                  }});
  return driver.RunLive(std::cin, std::cout);
}

}  // namespace

int RunWindow(Game& game, const GameOptions& options) {
  std::string error;
  auto window = OpenWindow(options, false, error);
  Presentation shown;
  if (window) shown = OpenFrontend(game, std::move(window), true, error);
  if (!shown) {
    game.log.Error("Window: " + error);
    return 1;
  }
  if (options.mode == GameOptions::Mode::Driver) return RunDriven(game, *shown.frontend);
  const auto& entries = game.engine.Scenes().Entries();
  if (entries.empty()) {
    game.log.Error("The build has no scenes to run");
    return 1;
  }
  game.engine.LoadScene(entries.front().name);
  return shown.frontend->Run();
}

int CaptureScreenshot(Game& game, const GameOptions& options) {
  std::string error;
  auto window = OpenWindow(options, true, error);
  if (!window) {
    game.log.Error("Screenshot: " + error);
    return kNoContext;
  }
  Presentation shown = OpenFrontend(game, std::move(window), false, error);
  if (!shown) {
    game.log.Error("Screenshot: " + error);
    return 1;
  }
  render::Frontend* frontend = shown.frontend.get();
  game.log.Info("Screenshot: OpenGL " + frontend->Describe());
  const auto& entries = game.engine.Scenes().Entries();
  const std::string scene =
      options.shot.scene.empty() && !entries.empty() ? entries.front().name : options.shot.scene;
  if (!game.engine.LoadScene(scene)) return 1;
  frontend->DrawOffscreen(options.shot.width, options.shot.height);
  // Only the last two frames draw: the last one blurs against the one before it.
  const long frames = std::max(2L, std::lround(options.shot.after / game.FrameTime()) + 1);
  frontend->SetDrawing(false);
  for (long i = 0; i + 2 < frames; ++i) game.Step();
  // Each press as the driver's, with a frame for what it opened to take its place.
  for (const std::string& name : options.shot.presses) {
    ui::Button* button = FindButton(game.engine, name);
    if (button == nullptr || !button->Press()) {
      game.log.Error("Screenshot: " + (button == nullptr
                                           ? "no button " + name
                                           : "the button " + name + " cannot be pressed now"));
      return 1;
    }
    game.Step();
  }
  frontend->SetDrawing(true);
  for (int i = 0; i < 2; ++i) game.Step();
  if (!render::WritePng(options.shot.file, options.shot.width, options.shot.height,
                        frontend->ReadPixels(), error)) {
    game.log.Error("Screenshot: " + error);
    return 1;
  }
  game.log.Info("Screenshot: " + options.shot.file.string() + " of " + scene);
  const render::FrameStats& drawn = frontend->Stats();
  game.log.Info("Screenshot: drew " + std::to_string(drawn.cars) + " cars (" +
                std::to_string(drawn.carsInView) + " in view" +
                (drawn.playerInView ? ", the player's among them" : "") + "), " +
                std::to_string(drawn.shapes) + " shapes, " + std::to_string(drawn.shadows) +
                " shadows");
  return 0;
}

}  // namespace tdk

// The module's entry points, looked up by name (app/window_module.h).
extern "C" int tdk_run_window(tdk::Game& game, const tdk::GameOptions& options) {
  return tdk::RunWindow(game, options);
}

extern "C" int tdk_capture_screenshot(tdk::Game& game, const tdk::GameOptions& options) {
  return tdk::CaptureScreenshot(game, options);
}
