/*
 * Opens a desktop window with an OpenGL 3.3 core context through SDL and answers for its size,
 * screen mode and refresh rate. Open either hands over a window together with its context, or
 * undoes the steps done so far and returns nullptr with the reason. The object owns both handles
 * and one hold on SDL's video subsystem, which the destructor gives up in the reverse order of
 * their making.
 */
#include "platform/render/window.h"

#include <utility>

#include "platform/render/gl.h"

namespace tdk::render {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  // These must be set before the window exists, since SDL chooses its pixel format from them at
  // creation.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags);
  if (window == nullptr) {
    error = std::string("no window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window, context));
}

Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::SetVSync(bool on) {
  // vsync_ starts at -1, so the first call gets through whichever way it asks.
  if (vsync_ == static_cast<int>(on)) return;
  vsync_ = static_cast<int>(on);
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SetFullScreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::FullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetLandscape(bool landscape) {
  if (FullScreen()) return;
  int w = 0, h = 0;
  Size(w, h);
  // At 450 by 800, asking for landscape finds 450 > 800 false and resizes to 800 by 450; a square
  // has no sides to swap.
  if ((w > h) != landscape && w != h) SDL_SetWindowSize(window_, h, w);
}

int Window::RefreshRate(int fallback) const {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) != 0) return fallback;
  // SDL reports a rate of 0 when the display does not give one.
  return mode.refresh_rate > 0 ? mode.refresh_rate : fallback;
}

std::string Window::Describe() const {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?") + " (" +
         SDL_GetCurrentVideoDriver() + ")";
}

}  // namespace tdk::render
