#pragma once
// The SDL window with its OpenGL 3.3 core context.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace tdk::render {

struct WindowOptions {
  std::string title = "Torque Duke";
  int width = 450;  ///< portrait by default
  int height = 800;
  bool hidden = false;  ///< never shown (screenshots)
};

class Window {
 public:
  /// Opens the window and its context; nullptr with `error` when either cannot be had.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size in window units (what mouse events use).
  void Size(int& width, int& height) const;
  /// Size in pixels of what GL draws.
  void DrawableSize(int& width, int& height) const;
  /// Shows the frame drawn.
  void Swap() { SDL_GL_SwapWindow(window_); }
  /// Waits for the display's refresh at each swap (true) or not.
  void SetVSync(bool on);
  /// Full screen on the desktop's resolution, or back to a window.
  void SetFullScreen(bool on);
  bool FullScreen() const;
  /// Turns a windowed window to landscape or portrait by swapping its sides.
  void SetLandscape(bool landscape);
  /// Refreshes a second of the display the window is on; `fallback` when it does not say.
  int RefreshRate(int fallback) const;
  /// The GL context's version and renderer, for the log.
  std::string Describe() const;

 private:
  Window(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
  SDL_Window* window_;
  SDL_GLContext context_;
  int vsync_ = -1;
};

}  // namespace tdk::render
