#pragma once
// The page's canvas with its WebGL2 context (GLSL ES 3.00), the browser's counterpart of the
// SDL window.

#include <emscripten/html5.h>

#include <memory>
#include <string>

namespace tdk::render {

class BrowserCanvas {
 public:
  /// Creates the context on the canvas found by the CSS selector `selector` and makes it
  /// current; nullptr with `error` when the browser gives no WebGL2.
  static std::unique_ptr<BrowserCanvas> Open(const std::string& selector, std::string& error);
  ~BrowserCanvas();
  BrowserCanvas(const BrowserCanvas&) = delete;
  BrowserCanvas& operator=(const BrowserCanvas&) = delete;

  /// Sizes the drawing buffer to the canvas's CSS size at the device's pixel ratio; its pixels.
  void FitToPage(int& width, int& height);
  /// The context's version and renderer, for the log.
  std::string Describe() const;

 private:
  BrowserCanvas(std::string selector, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context)
      : selector_(std::move(selector)), context_(context) {}
  std::string selector_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
};

}  // namespace tdk::render
