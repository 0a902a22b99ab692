/*
 * Gathers window events into per-frame lists and sums, then passes them to the engine's input in
 * one go. Handle runs for each event and only changes this object's own state; Flush replays what
 * was gathered in a fixed order and empties it, so a value is delivered once. The held button, the
 * open pad and the last pointer place outlive a flush, because later events are judged against
 * them. The small functions before the class code translate SDL's codes and ranges, and what they
 * can't translate is dropped.
 */
#include "platform/render/input_capture.h"

#include <algorithm>
#include <optional>

namespace tdk::render {

namespace {
// The mouse axes move 0.1 a pixel and the wheel 0.1 a notch, as the game's tuning expects.
constexpr float kAxisPerPixel = 0.1f;
constexpr float kWheelPerNotch = 0.1f;

// An axis the engine has no counterpart for gives nullopt, which makes Handle skip the event.
std::optional<GamepadAxis> PadAxis(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return std::nullopt;
  }
}

std::optional<GamepadButton> PadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
    default: return std::nullopt;
  }
}

// SDL's stick range (-32768..32767, y down) to the engine's (-1..1, y up); triggers 0..1.
float PadValue(GamepadAxis axis, Sint16 raw) {
  // The raw range is one step longer below zero: -32768 / 32767 is just under -1, so it is raised
  // to -1. A stick pushed fully up on a Y axis reads -32768 and comes out as 1.
  const float v = std::max(-1.f, static_cast<float>(raw) / 32767.f);
  return axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY ? -v : v;
}
}  // namespace

InputCapture::InputCapture() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads: mouse and keys only
  // The loop ends at the first controller that opens; one that fails to open leaves pad_ null and
  // the next is tried.
  for (int i = 0; i < SDL_NumJoysticks() && pad_ == nullptr; ++i) {
    if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
  }
  // A pad found here must be announced too, so the first Flush reports it as connected.
  padChanged_ = pad_ != nullptr;
}

InputCapture::~InputCapture() {
  // The pad is closed before the subsystem that owns it shuts down.
  if (pad_ != nullptr) SDL_GameControllerClose(pad_);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string KeyName(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  // The letter, digit and function key codes each run consecutively in SDL, so the offset from the
  // first gives the name: SDLK_7 becomes "Alpha7" and SDLK_F1 + 10 becomes "F11".
  if (key >= SDLK_0 && key <= SDLK_9) return "Alpha" + std::to_string(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
  switch (key) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: return "Return";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_TAB: return "Tab";
    case SDLK_UP: return "UpArrow";
    case SDLK_DOWN: return "DownArrow";
    case SDLK_LEFT: return "LeftArrow";
    case SDLK_RIGHT: return "RightArrow";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    default: return {};
  }
}

void InputCapture::Handle(const SDL_Event& event, int windowWidth, int windowHeight,
                          int screenWidth, int screenHeight) {
  // Window units to engine pixels, the origin moved to the bottom-left.
  auto toScreen = [&](int x, int y) {
    // The divisor is kept at 1 or more, so a window reported with no size can't divide by zero.
    const float sx = static_cast<float>(screenWidth) / static_cast<float>(std::max(windowWidth, 1));
    const float sy =
        static_cast<float>(screenHeight) / static_cast<float>(std::max(windowHeight, 1));
    // With an 800 × 600 window and a 1600 × 1200 screen, both scales are 2 and a click at (100,
    // 150) becomes (200, 900), since y is measured from the bottom.
    return Vec2{static_cast<float>(x) * sx, static_cast<float>(windowHeight - y) * sy};
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      held_ = true;
      touches_.push_back({toScreen(event.button.x, event.button.y), TouchPhase::Began});
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press seen here, so the engine gets no Ended without its
      // Began.
      if (event.button.button != SDL_BUTTON_LEFT || !held_) break;
      held_ = false;
      touches_.push_back({toScreen(event.button.x, event.button.y), TouchPhase::Ended});
      break;
    case SDL_MOUSEMOTION:
      pointer_ = toScreen(event.motion.x, event.motion.y);
      pointerMoved_ = true;
      // Maps the pointer's x from the left edge to the right onto -1 to 1: x = 600 in a window 800
      // wide gives 0.5. The clamp covers positions reported outside the window, as can happen
      // during a drag.
      tilt_ = std::clamp(
          2.f * static_cast<float>(event.motion.x) / static_cast<float>(std::max(windowWidth, 1)) -
              1.f,
          -1.f, 1.f);
      mouseX_ += static_cast<float>(event.motion.xrel) * kAxisPerPixel;
      // SDL counts y downwards, so subtracting makes an upward movement positive.
      mouseY_ -= static_cast<float>(event.motion.yrel) * kAxisPerPixel;
      // Without the button held, motion moves the pointer and axes but makes no touch.
      if (!held_) break;
      // A drag reports where the finger is now: later motion replaces earlier of the frame.
      if (!touches_.empty() && touches_.back().phase == TouchPhase::Moved)
        touches_.back().position = toScreen(event.motion.x, event.motion.y);
      else
        touches_.push_back({toScreen(event.motion.x, event.motion.y), TouchPhase::Moved});
      break;
    case SDL_MOUSEWHEEL: wheel_ += static_cast<float>(event.wheel.y) * kWheelPerNotch; break;
    case SDL_TEXTINPUT: text_ += event.text.text; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held Backspace goes on deleting; a held Enter ends one edit only.
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) text_ += '\b';
      // Key repeats stop here, so keys_ holds real changes of state only. The Backspace test has
      // to come before this line to see the repeats.
      if (event.key.repeat != 0) break;
      if (event.type == SDL_KEYDOWN &&
          (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER))
        text_ += '\n';
      const std::string name = KeyName(event.key.keysym.sym);
      // Keypad Enter has no name in KeyName, so it types a line end without queueing a key; Return
      // does both.
      if (!name.empty()) keys_.emplace_back(name, event.type == SDL_KEYDOWN);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // With a pad already open, further ones are ignored, including SDL's own announcement of the
      // pad the constructor opened.
      if (pad_ == nullptr) {
        // For an added device, SDL's `which` is a device index; for a removed one it is an
        // instance id, hence the different comparison below.
        pad_ = SDL_GameControllerOpen(event.cdevice.which);
        padChanged_ = pad_ != nullptr;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ != nullptr &&
          event.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_))) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        padChanged_ = true;
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (const auto axis = PadAxis(event.caxis.axis))
        padAxes_.emplace_back(*axis, PadValue(*axis, event.caxis.value));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto button = PadButton(event.cbutton.button))
        padButtons_.emplace_back(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default: break;
  }
}

// Touches and keys go out in the order they arrived, so a press and release within one frame both
// reach the input.
void InputCapture::Flush(Input& input) {
  for (const Press& p : touches_) input.QueueTouch(0, p.position, p.phase);
  touches_.clear();
  for (const auto& [name, down] : keys_) input.SetKey(name, down);
  keys_.clear();
  input.QueueText(text_);
  text_.clear();
  // The connection state goes before the axis and button values, so a new pad is announced ahead
  // of its first readings.
  if (padChanged_) input.SetGamepadConnected(pad_ != nullptr);
  padChanged_ = false;
  for (const auto& [axis, value] : padAxes_) input.SetGamepadAxis(axis, value);
  padAxes_.clear();
  for (const auto& [button, down] : padButtons_) input.SetGamepadButton(button, down);
  padButtons_.clear();
  // Until the mouse first moves, pointer_ and tilt_ hold no real reading, so nothing is sent.
  if (pointerMoved_) {
    input.SetPointerPosition(pointer_);
    input.SetAxis("Tilt", tilt_);
  }
  pointerMoved_ = false;
  if (mouseX_ != 0.f) input.AddAxis("Mouse X", mouseX_);
  if (mouseY_ != 0.f) input.AddAxis("Mouse Y", mouseY_);
  if (wheel_ != 0.f) input.AddAxis("Mouse ScrollWheel", wheel_);
  // These are movements since the last flush, not positions; left standing, they would be added
  // again next frame.
  mouseX_ = mouseY_ = wheel_ = 0.f;
}

}  // namespace tdk::render
