#include "platform/render/frontend.h"

#include <chrono>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/render/gl.h"

namespace tdk::render {

namespace {
// A screen with no frame rate of its own set runs at this one, as does a display that does
// not tell its refresh.
constexpr int kDefaultFrameRate = 60;

bool Landscape(ScreenOrientation o) {
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
}  // namespace

std::unique_ptr<Frontend> Frontend::Open(Engine& engine, std::unique_ptr<Window> window,
                                         ThemeBook themes, RoadSource roads, std::string& error) {
  auto world = std::make_unique<WorldRenderer>(std::move(themes), std::move(roads));
  if (!world->Ok()) {
    error = world->Error();
    return nullptr;
  }
  return std::unique_ptr<Frontend>(new Frontend(engine, std::move(window), std::move(world)));
}

Frontend::Frontend(Engine& engine, std::unique_ptr<Window> window,
                   std::unique_ptr<WorldRenderer> world)
    : engine_(engine),
      window_(std::move(window)),
      world_(std::move(world)),
      pictures_([this](std::string_view name, GLuint target, int x, int y, int w, int h) {
        constexpr std::string_view kCard = "map-";
        return name.starts_with(kCard) &&
               world_->DrawStill(name.substr(kCard.size()), target, x, y, w, h);
      }) {
  engine_.SetRenderHook([this] { DrawFrame(); });
}

Frontend::~Frontend() {
  engine_.SetRenderHook({});
  if (captureFbo_ != 0) {
    glDeleteFramebuffers(1, &captureFbo_);
    glDeleteRenderbuffers(1, &captureColour_);
    glDeleteRenderbuffers(1, &captureDepth_);
  }
}

void Frontend::AddOverlay(std::function<bool(int, int)> prepare,
                          std::function<void(int, int)> draw) {
  overlays_.push_back({std::move(prepare), std::move(draw)});
  stale_ = true;
}
void Frontend::AddFrameTask(std::function<void()> task) { tasks_.push_back(std::move(task)); }

void Frontend::DrawOffscreen(int width, int height) {
  if (captureFbo_ == 0) {
    glGenFramebuffers(1, &captureFbo_);
    glGenRenderbuffers(1, &captureColour_);
    glGenRenderbuffers(1, &captureDepth_);
  }
  captureWidth_ = width;
  captureHeight_ = height;
  glBindRenderbuffer(GL_RENDERBUFFER, captureColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, captureDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, captureFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, captureColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            captureDepth_);
  engine_.screen().width = width;
  engine_.screen().height = height;
  stale_ = true;  // the new picture holds nothing yet
}

std::vector<std::uint8_t> Frontend::ReadPixels() const {
  if (captureFbo_ == 0) return {};
  return Read(captureFbo_, captureWidth_, captureHeight_);
}

std::vector<std::uint8_t> Frontend::Read(unsigned framebuffer, int width, int height) {
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<std::uint8_t> bottomUp(w * h * 4), topDown(w * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  for (std::size_t row = 0; row < h; ++row)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - row) * w * 4), w * 4,
                topDown.begin() + static_cast<std::ptrdiff_t>(row * w * 4));
  return topDown;
}

void Frontend::DrawFrame() {
  drew_ = false;
  if (!drawing_) return;
  int width = captureWidth_, height = captureHeight_;
  GLuint target = captureFbo_;
  if (captureFbo_ == 0) window_->DrawableSize(width, height);
  bool changed = world_->Prepare(engine_, width, height, target) || stale_;
  for (const Overlay& pass : overlays_) changed = pass.prepare(width, height) || changed;
  if (!changed) return;
  world_->Draw();
  for (const Overlay& pass : overlays_) pass.draw(width, height);
  drew_ = true;
  stale_ = false;
}

void Frontend::ApplyScreen() {
  Screen& screen = engine_.screen();
  window_->SetLandscape(Landscape(screen.orientation));
  // The display preset's full screen is a phone's; on a desktop only the player's F11 decides,
  // so a menu start never takes the desktop over (nor, under Xvfb, mis-sizes the window).
  screen.fullScreen = window_->FullScreen();
  // Unity's rule: with vertical sync on, the display paces the frames.
  window_->SetVSync(screen.vSyncCount > 0);
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  screen.width = w;
  screen.height = h;
}

bool Frontend::Pump() {
  int ww = 0, wh = 0;
  window_->Size(ww, wh);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) paused_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) paused_ = false;
      // The window system may have lost what the window showed.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED)
        stale_ = true;
      continue;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
      window_->SetFullScreen(!window_->FullScreen());
      continue;
    }
    input_.Handle(event, ww, wh, engine_.screen().width, engine_.screen().height);
  }
  input_.Flush(engine_.input());
  return true;
}

void Frontend::FollowTyping() {
  // The keyboard's text input (and a desktop's input method) only while a box takes it, from
  // the frame that focused it on, so no key typed after the click is lost.
  const bool typing = engine_.ui().Editing() != nullptr;
  if (typing == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (typing)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void Frontend::FrameSize(int& width, int& height) const {
  width = captureWidth_, height = captureHeight_;
  if (captureFbo_ == 0) window_->DrawableSize(width, height);
}

bool Frontend::Frame(std::vector<std::uint8_t>* picture) {
  using Clock = std::chrono::steady_clock;
  if (frames_ == 0) last_ = Clock::now();
  if (closed_ || engine_.application().QuitRequested()) return false;
  ApplyScreen();
  if (!Pump()) {
    closed_ = true;
    return false;
  }
  if (paused_ && holdUnfocused_) {
    // Out of focus the game holds still; on return it goes on from where it was.
    SDL_WaitEventTimeout(nullptr, 100);
    last_ = Clock::now();
    return true;
  }
  const auto start = Clock::now();
  if (picture != nullptr) stale_ = true;
  engine_.Frame(std::chrono::duration<float>(start - last_).count());
  FollowTyping();
  last_ = start;
  ++frames_;
  for (const auto& task : tasks_) task();
  if (picture != nullptr && drew_) {
    int w = 0, h = 0;
    FrameSize(w, h);
    *picture = Read(captureFbo_, w, h);
  }
  // An undrawn frame leaves the last picture on show.
  if (drew_) window_->Swap();
  // Without vertical sync the sleep keeps to the frame rate asked for. With it the swap
  // waits on a real display; the sleep, a little short of the refresh so it never makes a
  // frame miss one, holds a display where nothing waits (a virtual one) near its refresh.
  const Screen& screen = engine_.screen();
  const bool vsync = screen.vSyncCount > 0;
  const double period =
      vsync ? 0.9 / window_->RefreshRate(kDefaultFrameRate)
            : 1.0 / (screen.targetFrameRate > 0 ? screen.targetFrameRate : kDefaultFrameRate);
  std::this_thread::sleep_until(
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period)));
  return true;
}

int Frontend::Run() {
  engine_.log().Info("Window: OpenGL " + Describe());
  const auto begin = std::chrono::steady_clock::now();
  const long before = frames_;
  while (Frame()) {
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  engine_.log().Info("Window: " + std::to_string(frames_ - before) + " frames in " +
                     std::to_string(seconds) + " s");
  return 0;
}

}  // namespace tdk::render
