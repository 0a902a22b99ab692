/*
 * Creates a WebGL2 context on a page canvas, keeps its drawing buffer matched to the laid-out
 * size, and destroys the context with the object. Open is the way in, as the constructor is
 * private, so an instance holds a context that was created and made current. Describe asks GL
 * directly and so relies on that context being current.
 */
#include "platform/render/browser_canvas.h"

#include <algorithm>

#include "platform/render/gl.h"

namespace tdk::render {

std::unique_ptr<BrowserCanvas> BrowserCanvas::Open(const std::string& selector,
                                                   std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;
  attributes.antialias = EM_FALSE;  // the world pass does its own screen passes
  attributes.alpha = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(selector.c_str(), &attributes);
  // Valid handles are positive; zero or a negative value is an Emscripten result code, hence the
  // number in the message.
  if (context <= 0) {
    error = "no WebGL2 context (" + std::to_string(context) + ")";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  return std::unique_ptr<BrowserCanvas>(new BrowserCanvas(selector, context));
}

BrowserCanvas::~BrowserCanvas() { emscripten_webgl_destroy_context(context_); }

void BrowserCanvas::FitToPage(int& width, int& height) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  // 400 CSS pixels at ratio 2.5 give 1000; a collapsed canvas still gets one pixel.
  width = std::max(1, static_cast<int>(cssWidth * ratio));
  height = std::max(1, static_cast<int>(cssHeight * ratio));
  int now = 0, nowHeight = 0;
  emscripten_get_canvas_element_size(selector_.c_str(), &now, &nowHeight);
  // Setting a canvas's size clears its buffer even when the size is unchanged.
  if (now != width || nowHeight != height)
    emscripten_set_canvas_element_size(selector_.c_str(), width, height);
}

std::string BrowserCanvas::Describe() const {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

}  // namespace tdk::render
