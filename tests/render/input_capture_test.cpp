// The window's events as the engine's input: key names, the mouse as a finger on a screen
// whose origin is bottom-left, drags, the wheel and the mouse axes, the pointer and its tilt,
// game controllers.

#include "platform/render/input_capture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tdk::render {
namespace {

// Feeds hand-made SDL events to an InputCapture and reads the outcome from the engine's Input.
// Events gather in the capture until Frame flushes them into the input and begins a frame. A test
// then reads touches, keys, axes or text, and calls EndFrame before it begins another frame.
// Window positions are scaled to the screen and flipped, as SDL counts y downwards from the top.
// The key names are checked on their own, without a capture.
TEST(KeyName, NamesKeysAsTheGameReadsThem) {
  const std::pair<SDL_Keycode, const char*> cases[] = {
      {SDLK_a, "A"},
      {SDLK_w, "W"},
      {SDLK_z, "Z"},
      {SDLK_0, "Alpha0"},
      {SDLK_7, "Alpha7"},
      {SDLK_SPACE, "Space"},
      {SDLK_ESCAPE, "Escape"},
      {SDLK_UP, "UpArrow"},
      {SDLK_DOWN, "DownArrow"},
      {SDLK_LEFT, "LeftArrow"},
      {SDLK_RIGHT, "RightArrow"},
      {SDLK_RETURN, "Return"},
      {SDLK_F1, "F1"},
      {SDLK_F12, "F12"},
      {SDLK_LSHIFT, "LeftShift"},
      {SDLK_CAPSLOCK, ""},
  };
  // A key the game has no name for gives an empty string, as Caps Lock does here.
  for (const auto& [key, name] : cases) EXPECT_EQ(KeyName(key), name) << SDL_GetKeyName(key);
  EXPECT_EQ(std::string(kBackKey), KeyName(SDLK_ESCAPE));  // Escape is the back key
}

// The braces zero the whole event, so fields that are not set here hold 0 and not leftover bytes.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The position and the relative movement are given separately, as in SDL, and a positive dy means
// down the window.
SDL_Event Motion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// A repeat other than 0 marks a key press that the keyboard generates while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

class InputCaptureTest : public ::testing::Test {
 protected:
  // A 450 × 800 window over a 720 × 1280 screen.
  void Feed(const SDL_Event& e) { capture.Handle(e, 450, 800, 720, 1280); }
  // Flush comes first, so that the events fed so far belong to the frame that begins here.
  void Frame() {
    capture.Flush(input);
    input.BeginFrame();
  }
  InputCapture capture;
  Input input;
};

TEST_F(InputCaptureTest, AClickIsFingerZeroInScreenPixelsFromTheBottomLeft) {
  Feed(Button(SDL_MOUSEBUTTONDOWN, 45, 80));
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].fingerId, 0);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
  // The scale is 720 / 450 = 1.6, so x is 45 * 1.6 = 72. For y, 80 * 1.6 = 128 from the top is
  // 1280 - 128 = 1152 from the bottom.
  EXPECT_FLOAT_EQ(input.Touches()[0].position.x, 72.f);
  EXPECT_FLOAT_EQ(input.Touches()[0].position.y, 1152.f);
  input.EndFrame();
  Feed(Button(SDL_MOUSEBUTTONUP, 45, 80));
  Frame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
}

TEST_F(InputCaptureTest, ADragMovesTheFingerOnceAFrameToWhereTheMouseIs) {
  // The bottom-left corner of the window, which is (0, 0) on the screen, so the movement below
  // equals the new position.
  Feed(Button(SDL_MOUSEBUTTONDOWN, 0, 800));
  Frame();
  input.EndFrame();
  Feed(Motion(10, 790, 10, -10));
  // The second motion in the same frame: the touch takes the last position, while the mouse axes
  // add both movements up.
  Feed(Motion(45, 720, 35, -70));
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(input.Touches()[0].position.x, 72.f);
  EXPECT_FLOAT_EQ(input.Touches()[0].position.y, 128.f);
  EXPECT_FLOAT_EQ(input.Touches()[0].deltaPosition.y, 128.f);
  // The axes are a tenth of the window pixels moved: 10 + 35 gives 4.5, and 10 + 70 upwards gives
  // 8.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 4.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 8.f);  // up the screen is positive
}

TEST_F(InputCaptureTest, OtherButtonsAndMotionWithoutAPressMakeNoTouch) {
  Feed(Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  Feed(Motion(20, 20, 10, 10));
  Feed(Button(SDL_MOUSEBUTTONUP, 20, 20));  // a release with nothing held
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
  // The mouse axis follows the movement even though no finger is down.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.f);
}

TEST_F(InputCaptureTest, TheWheelScrollsAndKeysGoDownOnceAndUp) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  Feed(wheel);
  Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));  // the keyboard's repeat is no new press
  Feed(Key(SDL_KEYDOWN, SDLK_CAPSLOCK));   // no name: ignored
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -0.2f);
  EXPECT_TRUE(input.GetKeyDown("Escape"));
  input.EndFrame();
  // A frame without events: the key is still held, but its press and the wheel's turn lasted one
  // frame only.
  Frame();
  EXPECT_TRUE(input.GetKey("Escape"));
  EXPECT_FALSE(input.GetKeyDown("Escape"));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.f);
  input.EndFrame();
  Feed(Key(SDL_KEYUP, SDLK_ESCAPE));
  Frame();
  EXPECT_TRUE(input.GetKeyUp("Escape"));
  EXPECT_FALSE(input.GetKey("Escape"));
}

TEST_F(InputCaptureTest, TypedTextBackspaceAndEnterMakeTheInputStringInTheirOrder) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "ğİ");
  Feed(text);
  Feed(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
  Feed(Key(SDL_KEYDOWN, SDLK_BACKSPACE, 1));  // held: deletes again
  Feed(Key(SDL_KEYUP, SDLK_BACKSPACE));
  Feed(Key(SDL_KEYDOWN, SDLK_RETURN));
  Feed(Key(SDL_KEYDOWN, SDLK_RETURN, 1));  // held: one Enter
  Feed(Key(SDL_KEYDOWN, SDLK_KP_ENTER));
  Frame();
  // The two deletions are the press and its repeat. The two line ends are Return, whose repeat
  // adds none, and the keypad's Enter.
  EXPECT_EQ(input.InputString(), "ğİ\b\b\n\n");
  EXPECT_TRUE(input.GetKeyDown("Backspace")) << "still a key as well";
  input.EndFrame();
  Frame();
  EXPECT_EQ(input.InputString(), "") << "one frame's typing";
}

TEST_F(InputCaptureTest, ThePointerIsPlacedAndTiltsWithItsPlaceAcrossTheWindow) {
  // The tilt is 2x / 450 - 1, running from -1 at the left edge to 1 at the right: 337 gives
  // 0.49778.
  const std::pair<int, float> cases[] = {{0, -1.f}, {225, 0.f}, {450, 1.f}, {337, 0.4977778f}};
  for (const auto& [x, tilt] : cases) {
    Feed(Motion(x, 400, 1, 0));
    Frame();
    EXPECT_NEAR(input.GetAxis("Tilt"), tilt, 1e-5f) << x;
    EXPECT_FLOAT_EQ(input.PointerPosition().x, static_cast<float>(x) * 1.6f);
    EXPECT_FLOAT_EQ(input.PointerPosition().y, 640.f);
    input.EndFrame();
  }
}

TEST_F(InputCaptureTest, AGameControllerIsTheEnginesGamepadWithItsSticksUpPositive) {
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL's stick axis is negative when pushed up, so the sign is turned. Its range is uneven,
  // -32768 to 32767, yet both ends must come out as 1.
  stick.caxis.value = -32768;  // pushed up
  Feed(stick);
  stick.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  stick.caxis.value = 32767;
  Feed(stick);
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  Feed(button);
  Frame();
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::LeftY), 1.f);
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(GamepadAxis::RightTrigger), 1.f);
  EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::Start));
  input.EndFrame();
  button.type = SDL_CONTROLLERBUTTONUP;
  Feed(button);
  Frame();
  EXPECT_FALSE(input.GetGamepadButton(GamepadButton::Start));
}

}  // namespace
}  // namespace tdk::render
