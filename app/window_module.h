#pragma once
// The window's code (SDL, OpenGL, sound and the frame loop) is a module beside the
// executable, opened only when a window or a picture is wanted: a headless run starts
// without mapping the sixty-odd libraries it pulls in.

#include <optional>
#include <string>

#include "app/game.h"

namespace tdk {

/// The module's entry points, as RunWindow and CaptureScreenshot of app/window/front_end.h.
struct WindowModule {
  using Entry = int (*)(Game&, const GameOptions&);
  Entry runWindow = nullptr;
  Entry captureScreenshot = nullptr;

  /// Opens the module next to the running executable; nullopt with `error` set when it is
  /// missing or does not link against this executable.
  static std::optional<WindowModule> Load(std::string& error);
};

/// The names the module exports its entry points under.
inline constexpr const char* kRunWindowEntry = "tdk_run_window";
inline constexpr const char* kCaptureScreenshotEntry = "tdk_capture_screenshot";

}  // namespace tdk
