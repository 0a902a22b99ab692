#pragma once
// Turns the window's events into the engine's input: the mouse as finger 0, the wheel and
// motion as the mouse axes, the pointer's place across the window as the "Tilt" axis (the
// desktop's stand-in for tilting a phone), keys by the engine's key names, typed text (with
// Backspace and Enter) as the engine's input string, game controllers as the engine's gamepad.

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/engine/input.h"

namespace tdk::render {

/// The engine's name of a key ("A", "Space", "UpArrow", "Escape", "Alpha1", "F11"); empty for
/// keys the game has no name for.
std::string KeyName(SDL_Keycode key);

class InputCapture {
 public:
  /// Starts SDL's game controller support; pads already plugged in are opened.
  InputCapture();
  /// Closes the pads.
  ~InputCapture();
  InputCapture(const InputCapture&) = delete;
  InputCapture& operator=(const InputCapture&) = delete;

  /// Takes one window event; `windowWidth` × `windowHeight` is the window in the units of the
  /// event's coordinates, `screenWidth` × `screenHeight` the engine's screen in pixels.
  void Handle(const SDL_Event& event, int windowWidth, int windowHeight, int screenWidth,
              int screenHeight);
  /// Hands this frame's events to the engine's input, at most one touch event a frame for
  /// the mouse's finger except a press and release that both happened.
  void Flush(Input& input);

 private:
  struct Press {
    Vec2 position;
    TouchPhase phase;
  };
  std::vector<Press> touches_;
  std::vector<std::pair<std::string, bool>> keys_;
  std::string text_;  // typed, as Input::InputString reads it
  std::vector<std::pair<GamepadAxis, float>> padAxes_;
  std::vector<std::pair<GamepadButton, bool>> padButtons_;
  SDL_GameController* pad_ = nullptr;  // the one pad the game reads
  bool padChanged_ = false;
  bool pointerMoved_ = false;
  Vec2 pointer_;
  float tilt_ = 0.f;
  float mouseX_ = 0.f, mouseY_ = 0.f, wheel_ = 0.f;
  bool held_ = false;
};

}  // namespace tdk::render
