#include "platform/render/input_capture.h"

namespace tdk::render {

namespace {
// The mouse axes move 0.1 a pixel and the wheel 0.1 a notch, as the game's tuning expects.
constexpr float kAxisPerPixel = 0.1f;
constexpr float kWheelPerNotch = 0.1f;
}  // namespace

std::string KeyName(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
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
    const float sx = static_cast<float>(screenWidth) / static_cast<float>(std::max(windowWidth, 1));
    const float sy =
        static_cast<float>(screenHeight) / static_cast<float>(std::max(windowHeight, 1));
    return Vec2{static_cast<float>(x) * sx, static_cast<float>(windowHeight - y) * sy};
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      held_ = true;
      touches_.push_back({toScreen(event.button.x, event.button.y), TouchPhase::Began});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !held_) break;
      held_ = false;
      touches_.push_back({toScreen(event.button.x, event.button.y), TouchPhase::Ended});
      break;
    case SDL_MOUSEMOTION:
      mouseX_ += static_cast<float>(event.motion.xrel) * kAxisPerPixel;
      mouseY_ -= static_cast<float>(event.motion.yrel) * kAxisPerPixel;
      if (!held_) break;
      // A drag reports where the finger is now: later motion replaces earlier of the frame.
      if (!touches_.empty() && touches_.back().phase == TouchPhase::Moved)
        touches_.back().position = toScreen(event.motion.x, event.motion.y);
      else
        touches_.push_back({toScreen(event.motion.x, event.motion.y), TouchPhase::Moved});
      break;
    case SDL_MOUSEWHEEL: wheel_ += static_cast<float>(event.wheel.y) * kWheelPerNotch; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) break;
      const std::string name = KeyName(event.key.keysym.sym);
      if (!name.empty()) keys_.emplace_back(name, event.type == SDL_KEYDOWN);
      break;
    }
    default: break;
  }
}

void InputCapture::Flush(Input& input) {
  for (const Press& p : touches_) input.QueueTouch(0, p.position, p.phase);
  touches_.clear();
  for (const auto& [name, down] : keys_) input.SetKey(name, down);
  keys_.clear();
  if (mouseX_ != 0.f) input.AddAxis("Mouse X", mouseX_);
  if (mouseY_ != 0.f) input.AddAxis("Mouse Y", mouseY_);
  if (wheel_ != 0.f) input.AddAxis("Mouse ScrollWheel", wheel_);
  mouseX_ = mouseY_ = wheel_ = 0.f;
}

}  // namespace tdk::render
