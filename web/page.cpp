// The browser game: the game of app/ in a page. Its frames run on the browser's animation
// frames and hold while the tab is hidden, its input comes from the page, its data folder is
// the page's IndexedDB (web/page/pre.js mounts it), and the driver protocol answers
// window.torqueduke.driver(line) (web/page/index.html).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/game.h"
#include "app/options.h"
#include "content/build_scenes.h"
#include "platform/render/browser_input.h"

namespace {

// The page's game; lives until the tab closes.
struct Page {
  explicit Page(const tdk::GameOptions& options)
      : game(options, tdk::BuildScenes()), driver(game), input("#canvas") {}
  tdk::Game game;
  tdk::Driver driver;
  tdk::render::BrowserInput input;
  double last = 0;  // when the last animation frame ran, ms
  double owed = 0;  // game time not yet stepped, s
  bool hidden = false;
};
Page* page = nullptr;

// Outside pages open in a tab of their own; the game's stays.
EM_JS(void, OpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

// Frames behind that are dropped rather than caught up after a stall.
constexpr int kMostFramesAtOnce = 4;

void SizeScreen() {
  double width = 0, height = 0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = std::max(1, static_cast<int>(width * ratio));
  const int h = std::max(1, static_cast<int>(height * ratio));
  emscripten_set_canvas_element_size("#canvas", w, h);
  page->game.engine.screen().SetResolution(w, h, page->game.engine.screen().fullScreen);
}

// One frame of the game with what the page's input gathered since the last.
void Step() {
  tdk::Engine& engine = page->game.engine;
  page->input.Flush(engine.input(), engine.screen().width, engine.screen().height);
  page->game.Step();
}

void AnimationFrame() {
  const double now = emscripten_get_now();
  const double elapsed = page->last > 0 ? (now - page->last) / 1000.0 : 0.0;
  page->last = now;
  if (page->hidden) return;
  tdk::Engine& engine = page->game.engine;
  const double step = page->game.FrameTime();
  page->owed = std::min(page->owed + elapsed, step * kMostFramesAtOnce);
  while (page->owed >= step) {
    page->owed -= step;
    Step();
  }
  page->input.FollowTyping(engine.ui().Editing() != nullptr);
}

int OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  // A hidden tab's game holds still, as a phone's does in the background.
  page->hidden = event->hidden != 0;
  page->owed = 0;
  return 0;
}

int OnResize(int, const EmscriptenUiEvent*, void*) {
  SizeScreen();
  return 0;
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
  page->driver.SetPace({[](bool) {
                          Step();
                          return true;
                        },
                        {}});
  engine.application().SetOpener([](const std::string& url) {
    OpenInNewTab(url.c_str());
    return true;
  });
  SizeScreen();
  emscripten_set_visibilitychange_callback(nullptr, false, OnVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, OnResize);
  const auto& entries = engine.Scenes().Entries();
  if (!entries.empty()) engine.LoadScene(entries.front().name);
  emscripten_set_main_loop(AnimationFrame, 0, false);
  EM_ASM(torqueduke.started());
  return 0;
}
