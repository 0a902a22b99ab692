#pragma once
// Input state for one frame: touches (the mouse counts as a touch), named axes and keys.
// The front end or the driver feeds events in; components read the state.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/math.h"

namespace tdk {

template <class S>
class RecordBinder;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
/// "began", "moved", "stationary", "ended", "canceled".
std::string_view TouchPhaseName(TouchPhase phase);
/// Parses a phase name (case-insensitive); false if unknown.
bool ParseTouchPhase(std::string_view name, TouchPhase& out);

/// One finger on the screen (pixels, origin bottom-left as the engine's screen space).
struct Touch {
  int fingerId = 0;                      ///< stable per finger
  TouchPhase phase = TouchPhase::Began;  ///< what happened this frame
  Vec2 position;                         ///< where the finger is
  Vec2 deltaPosition;                    ///< movement since the last frame
  /// Its fields for reflection ("fingerId", "phase", "position", "deltaPosition").
  static void Bind(RecordBinder<Touch>& b);
};

/// The key that stands for the device's back key.
inline constexpr std::string_view kBackKey = "Escape";

/// A standard gamepad's sticks (-1..1, y up) and triggers (0..1).
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
/// A standard gamepad's buttons; A is the lowest face button.
enum class GamepadButton {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight
};
/// The held axis a gamepad axis reads as ("Gamepad LeftX", "Gamepad RightTrigger", ...).
std::string_view GamepadAxisName(GamepadAxis axis);
/// The gamepad axis a held axis's name stands for (exact names as above); false for any other.
bool ParseGamepadAxis(std::string_view name, GamepadAxis& out);
/// The key a gamepad button reads as ("Gamepad A", "Gamepad Start", ...).
std::string_view GamepadButtonName(GamepadButton button);

class Input {
 public:
  /// Touches of this frame.
  const std::vector<Touch>& Touches() const { return touches_; }
  /// Number of touches this frame.
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  /// Value of a named axis ("Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal", ...).
  float GetAxis(std::string_view name) const;
  /// True while the key is held (names as "Escape", "Space", "A"; case-insensitive).
  bool GetKey(std::string_view key) const;
  /// True in the frame the key went down.
  bool GetKeyDown(std::string_view key) const;
  /// True in the frame the key went up.
  bool GetKeyUp(std::string_view key) const;

  /// What the keyboard typed this frame, UTF-8 in the order typed, with "\b" for each
  /// Backspace and "\n" for Enter.
  const std::string& InputString() const { return text_; }
  /// Feeds typed text (as InputString reads it) for the next frame.
  void QueueText(std::string_view typed) { queuedText_ += typed; }

  /// Feeds a touch event for the next frame.
  void QueueTouch(int fingerId, Vec2 position, TouchPhase phase);
  /// Feeds a key going down or up.
  void SetKey(std::string_view key, bool down);
  /// Adds to a per-frame axis (mouse movement, wheel) for the next frame.
  void AddAxis(std::string_view name, float delta);
  /// Sets a held axis (steering, throttle) until changed.
  void SetAxis(std::string_view name, float value);
  /// Where the mouse pointer is, pressed or not (screen pixels): what the wheel scrolls.
  Vec2 PointerPosition() const { return pointer_; }
  /// Moves the pointer, as the front end does on each mouse movement.
  void SetPointerPosition(Vec2 position) { pointer_ = position; }

  /// Gamepad axis as last fed (0 with no pad).
  float GetGamepadAxis(GamepadAxis axis) const { return GetAxis(GamepadAxisName(axis)); }
  /// True while the gamepad button is held.
  bool GetGamepadButton(GamepadButton button) const { return GetKey(GamepadButtonName(button)); }
  /// True in the frame the gamepad button went down.
  bool GetGamepadButtonDown(GamepadButton button) const {
    return GetKeyDown(GamepadButtonName(button));
  }
  /// True while a gamepad is plugged in.
  bool GamepadConnected() const { return gamepad_; }
  /// Feeds a stick or trigger position, kept within its range (anything not a number is 0).
  void SetGamepadAxis(GamepadAxis axis, float value);
  /// Feeds a gamepad button going down or up.
  void SetGamepadButton(GamepadButton button, bool down);
  /// A gamepad plugged in or out. Unplugging releases its buttons and centres its axes, so a
  /// pad pulled out mid-race leaves no pedal held.
  void SetGamepadConnected(bool connected);

  /// Applies the queued events; called by the engine at the start of a frame.
  void BeginFrame();
  /// Ages the state (pressed → held, ended touches removed); called at the end of a frame.
  void EndFrame();

 private:
  static std::string Normalize(std::string_view key);
  struct QueuedTouch {
    int fingerId;
    Vec2 position;
    TouchPhase phase;
  };
  std::vector<Touch> touches_;
  Vec2 pointer_;
  std::vector<QueuedTouch> queuedTouches_;
  std::unordered_map<std::string, float> frameAxes_;
  std::unordered_map<std::string, float> queuedAxes_;
  std::unordered_map<std::string, float> heldAxes_;
  std::unordered_set<std::string> held_;
  std::unordered_set<std::string> down_;
  std::unordered_set<std::string> up_;
  std::vector<std::pair<std::string, bool>> queuedKeys_;  // key, down
  bool gamepad_ = false;
  std::string text_;
  std::string queuedText_;
};

}  // namespace tdk
