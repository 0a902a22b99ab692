#pragma once
// The window front end: runs the engine's frames in a window at the rate the screen
// settings ask, draws the world and then each overlay pass into the same frame, feeds the
// window's input in, and can draw into an offscreen picture instead (screenshots). A frame
// that would show the same picture as the last one is not drawn again.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/input_capture.h"
#include "platform/render/picture_book.h"
#include "platform/render/window.h"
#include "platform/render/world_renderer.h"

namespace tdk {
class Engine;
}

namespace tdk::render {

class Frontend {
 public:
  /// Sets up the world renderer in `window`'s context and hooks drawing into the engine's
  /// frame; nullptr with `error` when a shader does not build.
  static std::unique_ptr<Frontend> Open(Engine& engine, std::unique_ptr<Window> window,
                                        ThemeBook themes, RoadSource roads, std::string& error);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  /// A pass drawn after the world into the same frame (the interface), given its size:
  /// `prepare` readies it and says whether it would draw anything other than it did last,
  /// `draw` then draws it.
  void AddOverlay(std::function<bool(int width, int height)> prepare,
                  std::function<void(int width, int height)> draw);
  /// Work run once a frame after the engine's frame (audio output).
  void AddFrameTask(std::function<void()> task);

  /// Runs frames until the game quits or the window is closed; returns the exit status.
  int Run();
  /// Runs one frame of the window as Run does (events, the game's frame, drawing, the wait
  /// for the frame rate); false, with nothing run, once the game quit or the window closed.
  /// With `picture`, the frame is drawn whatever it shows and its pixels (RGBA rows, top
  /// first) are read into it before it goes on screen.
  bool Frame(std::vector<std::uint8_t>* picture = nullptr);
  /// Whether the game holds still while the window is out of focus (the default); a driven
  /// game runs on.
  void HoldWhenUnfocused(bool hold) { holdUnfocused_ = hold; }
  /// The size of what Frame draws into, pixels.
  void FrameSize(int& width, int& height) const;

  /// Draws the following frames into an offscreen picture of `width` × `height` instead of
  /// the window; the engine's screen takes that size.
  void DrawOffscreen(int width, int height);
  /// Turns drawing in the engine's frames on or off (off: frames only step the game).
  void SetDrawing(bool on) { drawing_ = on; }
  /// Draws the next frame even when it would show the last picture again.
  void Redraw() { stale_ = true; }
  /// True when the last frame was drawn, false when it would have shown the last picture.
  bool Drew() const { return drew_; }
  /// The offscreen picture as RGBA rows, top first.
  std::vector<std::uint8_t> ReadPixels() const;

  /// The GL context, for the log.
  std::string Describe() const { return window_->Describe(); }
  /// What the world pass drew last.
  const FrameStats& Stats() const { return world_->Stats(); }
  /// The pictures drawn by the game: "map-NAME" is scene NAME's card, from its own scenery.
  PictureBook& Pictures() { return pictures_; }

 private:
  Frontend(Engine& engine, std::unique_ptr<Window> window, std::unique_ptr<WorldRenderer> world);
  void DrawFrame();
  void ApplyScreen();
  // The pixels of `framebuffer` (0: the window's back buffer), RGBA rows top first.
  static std::vector<std::uint8_t> Read(unsigned framebuffer, int width, int height);
  bool Pump();  // window events; false once the window is closed
  void FollowTyping();

  Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<WorldRenderer> world_;
  PictureBook pictures_;
  InputCapture input_;
  struct Overlay {
    std::function<bool(int, int)> prepare;
    std::function<void(int, int)> draw;
  };
  std::vector<Overlay> overlays_;
  std::vector<std::function<void()>> tasks_;
  bool drawing_ = true;
  bool drew_ = false;
  bool stale_ = true;    // what was drawn last may be gone: the next frame draws whatever it shows
  bool paused_ = false;  // the window lost the focus
  bool holdUnfocused_ = true;
  bool closed_ = false;
  long frames_ = 0;
  std::chrono::steady_clock::time_point last_;  // when the last frame started
  unsigned captureFbo_ = 0, captureColour_ = 0, captureDepth_ = 0;
  int captureWidth_ = 0, captureHeight_ = 0;
};

}  // namespace tdk::render
