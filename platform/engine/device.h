#pragma once
// Screen, application and audio-mixer state: what the game sets and the front end applies.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace tdk {

class Log;

/// Orientation of the screen.
enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};
/// Name as the driver reports it ("Portrait", "LandscapeLeft", ...).
std::string_view OrientationName(ScreenOrientation orientation);

/// How the mouse cursor is held.
enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

/// The display as the game sees and sets it.
struct Screen {
  ScreenOrientation orientation = ScreenOrientation::Portrait;  ///< current orientation
  int width = 720;                                              ///< pixels
  int height = 1280;                                            ///< pixels
  bool fullScreen = false;                                      ///< full-screen mode
  float dpi = 160.f;                                            ///< dots per inch
  int targetFrameRate = -1;                                     ///< -1: platform default
  int vSyncCount = 1;                                           ///< 0: off, 1: every refresh
  bool cursorVisible = true;                                    ///< mouse cursor shown
  CursorLockMode cursorLockMode = CursorLockMode::None;         ///< held in the window or free
  /// Pixels at the left, bottom, right and top edges that a notch or a rounded corner may
  /// hide; interface content anchored to the safe area keeps clear of them.
  float safeMargin[4] = {0.f, 0.f, 0.f, 0.f};

  /// The part of the screen clear of the safe margin, pixels with the origin bottom-left.
  Rect SafeArea() const {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float left = std::min(safeMargin[0], w), bottom = std::min(safeMargin[1], h);
    return {left, bottom, std::max(0.f, w - left - safeMargin[2]),
            std::max(0.f, h - bottom - safeMargin[3])};
  }

  /// Sets the resolution and full-screen mode together.
  void SetResolution(int w, int h, bool full) {
    width = w;
    height = h;
    fullScreen = full;
  }
};

/// Application-level services: quitting, outside pages, vibration, collector slices, the
/// device's clock.
class Application {
 public:
  using Opener = std::function<bool(const std::string& url)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  explicit Application(Log& log) : log_(log) {}
  /// Asks the application to close at the end of the frame loop.
  void Quit() { quitRequested_ = true; }
  /// True once Quit was called.
  bool QuitRequested() const { return quitRequested_; }
  /// Opens an outside http(s) page in the desktop's browser; other schemes are refused.
  bool OpenURL(const std::string& url);
  /// Replaces how pages are opened (headless: recorded only).
  void SetOpener(Opener opener) { opener_ = std::move(opener); }
  /// Vibrates the device for `ms` milliseconds (recorded on desktop).
  void Vibrate(int ms) { vibrations_.push_back(ms); }
  /// Requests an incremental collector slice of `ns` nanoseconds (recorded: C++ has no collector).
  void RequestGcSlice(std::int64_t ns) { gcSlices_.push_back(ns); }

  /// What the device's clock reads now (the system clock unless replaced).
  std::chrono::system_clock::time_point Now() const {
    return clock_ ? clock_() : std::chrono::system_clock::now();
  }
  /// Replaces the device's clock (tests set the day it reads).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  /// Pages opened, in order.
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  /// Vibrations requested, in ms.
  const std::vector<int>& Vibrations() const { return vibrations_; }
  /// Collector slices requested, in ns.
  const std::vector<std::int64_t>& GcSlices() const { return gcSlices_; }

 private:
  Log& log_;
  Opener opener_;
  Clock clock_;
  bool quitRequested_ = false;
  std::vector<std::string> openedUrls_;
  std::vector<int> vibrations_;
  std::vector<std::int64_t> gcSlices_;
};

/// Launches the desktop's opener (xdg-open) for an http(s) `url` directly, without a shell,
/// and reaps the openers it started before that have ended. Frame thread only.
bool LaunchDesktopOpener(const std::string& url);
/// True for http:// and https:// addresses.
bool IsWebAddress(std::string_view url);

/// Named mixer levels in decibels (the front end maps them to output gain).
class AudioMixer {
 public:
  /// Sets a named level; false when the value is not a finite number.
  bool SetFloat(const std::string& name, float decibels);
  /// Reads a named level; false if it was never set.
  bool GetFloat(const std::string& name, float& decibels) const;
  /// Every level set so far.
  const std::map<std::string, float>& Levels() const { return levels_; }

 private:
  std::map<std::string, float> levels_;
};

}  // namespace tdk
