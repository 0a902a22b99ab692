#pragma once
// The page's input for the engine, through emscripten's html5.h: every finger on the canvas
// (several at once), the mouse as finger 0, keys by the engine's key names, text typed into
// the page's hidden text box (so a phone shows its keyboard), the first gamepad, and the
// device's tilt as the "Tilt" axis where the browser grants orientation events. Events are
// gathered as they come and handed to the engine once a frame. The page provides
// torqueduke.showKeyboard(on) and hands its box's text to Typed.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/input.h"

namespace tdk::render {

/// The engine's name of a key by the DOM's KeyboardEvent.code ("KeyA" → "A", "ArrowUp" →
/// "UpArrow", "Digit1" → "Alpha1"); empty for keys the game has no name for.
std::string BrowserKeyName(const std::string& code);

class BrowserInput {
 public:
  /// Listens on the canvas found by the CSS selector `canvas` and on the page. A touch is the
  /// mouse's finger 0 while it is the only one down.
  explicit BrowserInput(std::string canvas);
  ~BrowserInput();
  BrowserInput(const BrowserInput&) = delete;
  BrowserInput& operator=(const BrowserInput&) = delete;

  /// Hands the events since the last call to `input`, placed on a screen of `screenWidth` ×
  /// `screenHeight` pixels (origin bottom-left).
  void Flush(Input& input, int screenWidth, int screenHeight);
  /// Shows the phone's keyboard (focuses the hidden text box) while `typing`, hides it after.
  void FollowTyping(bool typing);
  /// Text typed into the hidden box, as the page reports it.
  void Typed(const std::string& text) { text_ += text; }

 private:
  struct Press {
    int finger;
    float x, y;  // CSS pixels across the canvas, origin top-left
    TouchPhase phase;
  };
  static int OnTouch(int type, const void* event, void* self);
  static int OnMouse(int type, const void* event, void* self);
  static int OnKey(int type, const void* event, void* self);
  static int OnOrientation(int type, const void* event, void* self);
  void PollGamepad(Input& input);
  int Finger(long identifier, TouchPhase phase);  // the engine's finger of a page's touch

  static constexpr long kNoFinger = -1;

  std::string canvas_;
  std::vector<Press> presses_;
  std::vector<long> fingers_;  // the page's touch identifier by the engine's finger number
  std::vector<std::pair<std::string, bool>> keys_;
  std::string text_;
  bool mouseHeld_ = false;
  bool tilted_ = false;
  float tilt_ = 0.f;
  bool typing_ = false;
  bool padConnected_ = false;
  std::vector<bool> padButtons_;
};

}  // namespace tdk::render
