// The browser game: the game of app/ in a page. Its frames run on the browser's animation
// frames and hold while the tab is hidden, it draws with the window's passes over WebGL2, its
// input comes from the page, its data folder is the page's IndexedDB (web/page/pre.js mounts
// it), and the driver protocol answers window.torqueduke.driver(line) (web/page/index.html).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/game.h"
#include "app/options.h"
#include "app/window/scene_art.h"
#include "content/build_scenes.h"
#include "platform/render/browser_canvas.h"
#include "platform/render/browser_input.h"
#include "platform/render/picture_book.h"
#include "platform/render/ui_pass.h"
#include "platform/render/world_renderer.h"

namespace {

constexpr const char* kCanvas = "#canvas";

// The page's game; lives until the tab closes.
struct Page {
  explicit Page(const tdk::GameOptions& options)
      : game(options, tdk::BuildScenes()), driver(game), input(kCanvas) {}
  tdk::Game game;
  tdk::Driver driver;
  tdk::render::BrowserInput input;
  std::unique_ptr<tdk::render::BrowserCanvas> canvas;
  std::unique_ptr<tdk::render::WorldRenderer> world;
  std::unique_ptr<tdk::render::PictureBook> pictures;
  std::unique_ptr<tdk::render::UiPass> ui;
  int width = 1, height = 1;  // the drawing buffer, pixels
  double last = 0;            // when the last animation frame ran, ms
  double owed = 0;            // game time not yet stepped, s
  bool hidden = false;
  bool stale = true;    // what was drawn last may be gone
  bool drawing = true;  // frames stepped only to catch up, or by the driver, are not drawn
};
Page* page = nullptr;

// Outside pages open in a tab of their own; the game's stays.
EM_JS(void, OpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

// Frames behind that are dropped rather than caught up after a stall.
constexpr int kMostFramesAtOnce = 4;

// The engine's screen is the canvas at the device's pixel ratio, as a phone's is its display.
void FitScreen() {
  int w = 1, h = 1;
  if (page->canvas) page->canvas->FitToPage(w, h);
  if (w != page->width || h != page->height) page->stale = true;
  page->width = w;
  page->height = h;
  tdk::Screen& screen = page->game.engine.screen();
  screen.width = w;
  screen.height = h;
}

// The world, then the interface over it; a frame that would show the last picture again is
// not drawn.
void Draw() {
  if (!page->world) return;
  if (!page->drawing) {
    page->stale = true;
    return;
  }
  tdk::Engine& engine = page->game.engine;
  bool changed = page->world->Prepare(engine, page->width, page->height, 0) || page->stale;
  changed = page->ui->Prepare(engine, page->width, page->height) || changed;
  if (!changed) return;
  page->world->Draw();
  page->ui->Render();
  page->stale = false;
}

// One frame of the game with what the page's input gathered since the last.
void Step() {
  tdk::Engine& engine = page->game.engine;
  FitScreen();
  page->input.Flush(engine.input(), page->width, page->height);
  page->game.Step();
  // The phone's keyboard from the frame a box takes the typing (Android shows it for a focus
  // soon after the tap that asked).
  page->input.FollowTyping(engine.ui().Editing() != nullptr);
}

void AnimationFrame() {
  const double now = emscripten_get_now();
  const double elapsed = page->last > 0 ? (now - page->last) / 1000.0 : 0.0;
  page->last = now;
  if (page->hidden) return;
  const double step = page->game.FrameTime();
  page->owed = std::min(page->owed + elapsed, step * kMostFramesAtOnce);
  // Only the last of the frames owed is drawn: the browser shows one picture a refresh.
  while (page->owed >= step) {
    page->owed -= step;
    page->drawing = page->owed < step;
    Step();
  }
  page->drawing = true;
}

int OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  // A hidden tab's game holds still, as a phone's does in the background.
  page->hidden = event->hidden != 0;
  page->owed = 0;
  page->stale = true;
  return 0;
}

// The world and interface passes on the canvas; the game plays on undrawn without WebGL2.
void OpenDrawing() {
  tdk::Log& log = page->game.log;
  std::string error;
  page->canvas = tdk::render::BrowserCanvas::Open(kCanvas, error);
  auto themes = page->canvas ? tdk::LoadThemes(log) : std::nullopt;
  if (!page->canvas || !themes) {
    log.Error("Page: nothing is drawn: " + (page->canvas ? "the themes cannot be read" : error));
    return;
  }
  auto world =
      std::make_unique<tdk::render::WorldRenderer>(std::move(*themes), tdk::SceneRoads(log));
  if (!world->Ok()) {
    log.Error("Page: nothing is drawn: " + world->Error());
    return;
  }
  page->world = std::move(world);
  page->pictures = std::make_unique<tdk::render::PictureBook>(
      [](std::string_view name, unsigned target, int x, int y, int w, int h) {
        constexpr std::string_view kCard = "map-";
        return name.starts_with(kCard) &&
               page->world->DrawStill(name.substr(kCard.size()), target, x, y, w, h);
      });
  page->ui = std::make_unique<tdk::render::UiPass>();
  page->ui->SetPictures(page->pictures.get());
  page->game.engine.SetRenderHook(Draw);
  log.Info("Page: WebGL " + page->canvas->Describe());
}

}  // namespace

/// One request line of the driver protocol; its answer line.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tdk_driver(const char* line) {
  static std::string answer;
  answer = page->driver.Handle(line);
  return answer.c_str();
}

/// Text typed into the page's hidden box.
extern "C" EMSCRIPTEN_KEEPALIVE void tdk_typed(const char* text) { page->input.Typed(text); }

int main(int argc, char** argv) {
  std::string error;
  auto options = tdk::ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "torqueduke: " << error << "\n";
    return 2;
  }
  options->dataDir = "/data";
  page = new Page(*options);
  tdk::Engine& engine = page->game.engine;
  // The driver's frames take the page's touches and keys too, so a test can tap and wait.
  // Its frames are drawn only when it asks (the picture follows on the next animation
  // frame), so a wait of a whole race runs at the game's pace, not the renderer's.
  page->driver.SetPace({[](bool drawn) {
                          page->drawing = drawn;
                          Step();
                          page->drawing = true;
                          return true;
                        },
                        {}});
  engine.application().SetOpener([](const std::string& url) {
    OpenInNewTab(url.c_str());
    return true;
  });
  OpenDrawing();
  FitScreen();
  emscripten_set_visibilitychange_callback(nullptr, false, OnVisibility);
  const auto& entries = engine.Scenes().Entries();
  if (!entries.empty()) engine.LoadScene(entries.front().name);
  emscripten_set_main_loop(AnimationFrame, 0, false);
  EM_ASM(torqueduke.started());
  return 0;
}
