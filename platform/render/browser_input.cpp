/*
 * Gathers the browser's touch, mouse, key and tilt events and hands them to the engine's Input
 * when Flush runs. The callbacks only record: presses and keys queue in order of arrival, while
 * tilt keeps its latest value. Flush converts and empties the queues, then polls the gamepad,
 * whose state has to be sampled. FollowTyping decides whether keys go to the game or to the page's
 * text box. The callbacks hold this object's address, so it must stay in place while they are
 * registered.
 */
#include "platform/render/browser_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

namespace tdk::render {

namespace {

// The W3C standard gamepad's buttons as the engine's, by their index in Gamepad.buttons.
constexpr std::pair<int, GamepadButton> kPadButtons[] = {
    {0, GamepadButton::A},
    {1, GamepadButton::B},
    {2, GamepadButton::X},
    {3, GamepadButton::Y},
    {4, GamepadButton::LeftShoulder},
    {5, GamepadButton::RightShoulder},
    {8, GamepadButton::Back},
    {9, GamepadButton::Start},
    {12, GamepadButton::DPadUp},
    {13, GamepadButton::DPadDown},
    {14, GamepadButton::DPadLeft},
    {15, GamepadButton::DPadRight},
};
// A phone held upright tilts about 30° either way to steer fully.
constexpr float kFullTiltDegrees = 30.f;

}  // namespace

// Works from the physical key code, so layout does not matter: "KeyW" gives "W", "Digit1" gives
// "Alpha1", and "F11" passes unchanged. An empty result means the engine has no name for the key,
// and OnKey then leaves it to the browser.
std::string BrowserKeyName(const std::string& code) {
  if (code.size() == 4 && code.starts_with("Key")) return code.substr(3);
  if (code.size() == 6 && code.starts_with("Digit")) return "Alpha" + code.substr(5);
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' &&
      std::all_of(code.begin() + 1, code.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return code;
  static const std::pair<const char*, const char*> kNamed[] = {
      {"Escape", "Escape"},
      {"Space", "Space"},
      {"Enter", "Return"},
      {"Backspace", "Backspace"},
      {"Tab", "Tab"},
      {"ArrowUp", "UpArrow"},
      {"ArrowDown", "DownArrow"},
      {"ArrowLeft", "LeftArrow"},
      {"ArrowRight", "RightArrow"},
      {"PageUp", "PageUp"},
      {"PageDown", "PageDown"},
      {"ShiftLeft", "LeftShift"},
      {"ShiftRight", "RightShift"},
      {"ControlLeft", "LeftControl"},
      {"ControlRight", "RightControl"},
      {"AltLeft", "LeftAlt"},
      {"AltRight", "RightAlt"},
  };
  for (const auto& [dom, engine] : kNamed)
    if (code == dom) return engine;
  return {};
}

BrowserInput::BrowserInput(std::string canvas) : canvas_(std::move(canvas)) {
  const char* target = canvas_.c_str();
  auto touch = reinterpret_cast<em_touch_callback_func>(&BrowserInput::OnTouch);
  emscripten_set_touchstart_callback(target, this, true, touch);
  emscripten_set_touchmove_callback(target, this, true, touch);
  emscripten_set_touchend_callback(target, this, true, touch);
  emscripten_set_touchcancel_callback(target, this, true, touch);
  auto mouse = reinterpret_cast<em_mouse_callback_func>(&BrowserInput::OnMouse);
  emscripten_set_mousedown_callback(target, this, true, mouse);
  emscripten_set_mousemove_callback(target, this, true, mouse);
  // Heard on the whole document, so a drag released outside the canvas still ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, mouse);
  auto key = reinterpret_cast<em_key_callback_func>(&BrowserInput::OnKey);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, key);
  emscripten_set_deviceorientation_callback(
      this, true,
      reinterpret_cast<em_deviceorientation_callback_func>(&BrowserInput::OnOrientation));
  emscripten_sample_gamepad_data();
}

// Removes every listener set through Emscripten's HTML5 API, so no later event reaches a destroyed
// object.
BrowserInput::~BrowserInput() { emscripten_html5_remove_all_event_listeners(); }

int BrowserInput::OnTouch(int type, const void* event, void* self) {
  auto& in = *static_cast<BrowserInput*>(self);
  const auto& e = *static_cast<const EmscriptenTouchEvent*>(event);
  const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                           : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                           : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                                : TouchPhase::Canceled;
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    // The event also lists fingers that did not change; without this test a second finger landing
    // would begin the first one's touch again.
    if (!t.isChanged) continue;
    in.presses_.push_back({in.Finger(t.identifier, phase), static_cast<float>(t.targetX),
                           static_cast<float>(t.targetY), phase});
  }
  return 1;  // no emulated mouse events after a touch
}

// Turns the browser's arbitrary touch identifier into a small slot index. With identifiers 7 and 9
// down as fingers 0 and 1, lifting 7 frees slot 0 for the next touch while 9 remains finger 1.
// Slots are blanked, not erased, because erasing would renumber the fingers after them.
int BrowserInput::Finger(long identifier, TouchPhase phase) {
  // As a phone numbers them: the lowest number no finger on the screen has, kept until it
  // lifts (the interface follows finger 0).
  auto held = std::find(fingers_.begin(), fingers_.end(), identifier);
  if (held == fingers_.end()) {
    held = std::find(fingers_.begin(), fingers_.end(), kNoFinger);
    // Growing the vector can invalidate iterators, so the one insert returns is used.
    if (held == fingers_.end()) held = fingers_.insert(fingers_.end(), kNoFinger);
    *held = identifier;
  }
  // Taken before the slot is freed, so the ending press still carries its finger's number.
  const int finger = static_cast<int>(held - fingers_.begin());
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) *held = kNoFinger;
  return finger;
}

// The left button acts as finger 0, and movement counts only while it is held.
int BrowserInput::OnMouse(int type, const void* event, void* self) {
  auto& in = *static_cast<BrowserInput*>(self);
  const auto& e = *static_cast<const EmscriptenMouseEvent*>(event);
  const float x = static_cast<float>(e.targetX), y = static_cast<float>(e.targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e.button == 0) {
    in.mouseHeld_ = true;
    in.presses_.push_back({0, x, y, TouchPhase::Began});
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && in.mouseHeld_) {
    in.presses_.push_back({0, x, y, TouchPhase::Moved});
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e.button == 0 && in.mouseHeld_) {
    in.mouseHeld_ = false;
    in.presses_.push_back({0, x, y, TouchPhase::Ended});
  }
  // A nonzero return suppresses the browser's default action; releases keep theirs, since they may
  // belong to something elsewhere on the page.
  return type == EMSCRIPTEN_EVENT_MOUSEUP ? 0 : 1;
}

int BrowserInput::OnKey(int type, const void* event, void* self) {
  auto& in = *static_cast<BrowserInput*>(self);
  const auto& e = *static_cast<const EmscriptenKeyboardEvent*>(event);
  // While the hidden box has the keyboard, keys are its text, not the game's.
  if (in.typing_) return 0;
  const std::string name = BrowserKeyName(e.code);
  // Auto-repeat is dropped so that a held key queues a single press.
  if (name.empty() || (type == EMSCRIPTEN_EVENT_KEYDOWN && e.repeat)) return 0;
  in.keys_.emplace_back(name, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return 1;
}

int BrowserInput::OnOrientation(int, const void* event, void* self) {
  auto& in = *static_cast<BrowserInput*>(self);
  const auto& e = *static_cast<const EmscriptenDeviceOrientationEvent*>(event);
  // gamma: the phone's roll left and right, held upright.
  in.tilt_ = std::clamp(static_cast<float>(e.gamma) / kFullTiltDegrees, -1.f, 1.f);
  // Until a first reading arrives, Flush leaves the Tilt axis untouched.
  in.tilted_ = true;
  return 0;
}

void BrowserInput::PollGamepad(Input& input) {
  // Takes the snapshot that the queries below read.
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  EmscriptenGamepadEvent pad{};
  const bool connected = emscripten_get_num_gamepads() > 0 &&
                         emscripten_get_gamepad_status(0, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
                         pad.connected;
  if (connected != padConnected_) {
    padConnected_ = connected;
    input.SetGamepadConnected(connected);
  }
  if (!connected) return;
  // Added entries start as released, so a button already held at the first poll is reported as
  // pressed.
  padButtons_.resize(std::size(kPadButtons));
  for (std::size_t i = 0; i < std::size(kPadButtons); ++i) {
    const auto [index, button] = kPadButtons[i];
    // A pad with fewer buttons reads as having the others released.
    const bool down = index < pad.numButtons && pad.digitalButton[index] != 0;
    if (down != padButtons_[i]) input.SetGamepadButton(button, down);
    padButtons_[i] = down;
  }
  const auto axis = [&](int i) { return i < pad.numAxes ? static_cast<float>(pad.axis[i]) : 0.f; };
  // The standard layout puts the triggers among the buttons, at 6 and 7, so they are read by
  // analogue value and left out of kPadButtons.
  const auto trigger = [&](int i) {
    return i < pad.numButtons ? static_cast<float>(pad.analogButton[i]) : 0.f;
  };
  input.SetGamepadAxis(GamepadAxis::LeftX, axis(0));
  input.SetGamepadAxis(GamepadAxis::LeftY, -axis(1));  // the engine's up is positive
  input.SetGamepadAxis(GamepadAxis::RightX, axis(2));
  input.SetGamepadAxis(GamepadAxis::RightY, -axis(3));
  input.SetGamepadAxis(GamepadAxis::LeftTrigger, trigger(6));
  input.SetGamepadAxis(GamepadAxis::RightTrigger, trigger(7));
}

void BrowserInput::Flush(Input& input, int screenWidth, int screenHeight) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  // Events come in CSS pixels, which may differ from screen pixels. The fallback of 1 avoids
  // dividing by zero when the canvas has no size.
  const float sx = cssWidth > 0 ? static_cast<float>(screenWidth / cssWidth) : 1.f;
  const float sy = cssHeight > 0 ? static_cast<float>(screenHeight / cssHeight) : 1.f;
  for (const Press& p : presses_) {
    // Flips y to count from the bottom: on an 800-pixel screen over 400 CSS pixels, y = 100
    // becomes 800 - 200 = 600.
    const Vec2 at{p.x * sx, static_cast<float>(screenHeight) - p.y * sy};
    // Every queued phase is passed on, so a tap that starts and ends between two flushes is not
    // lost.
    input.QueueTouch(p.finger, at, p.phase);
    if (p.finger == 0) input.SetPointerPosition(at);
  }
  presses_.clear();
  for (const auto& [name, down] : keys_) input.SetKey(name, down);
  keys_.clear();
  input.QueueText(text_);
  text_.clear();
  if (tilted_) input.SetAxis("Tilt", tilt_);
  PollGamepad(input);
}

void BrowserInput::FollowTyping(bool typing) {
  // Acts on changes only, so repeated calls with the same value do not touch the page's focus.
  if (typing == typing_) return;
  typing_ = typing;
  // The page's own box: focusing it is what brings up a phone's keyboard.
  if (typing)
    EM_ASM(torqueduke.showKeyboard(true));
  else
    EM_ASM(torqueduke.showKeyboard(false));
}

}  // namespace tdk::render
