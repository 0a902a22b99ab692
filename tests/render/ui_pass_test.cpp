// The interface pass drawn into an off-screen GL context and read back: where each widget's
// colour lands, how its state changes its look, clipping, text, and the built menu.

#include "platform/render/ui_pass.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/assembly.h"
#include "content/build_scenes.h"
#include "platform/engine/font_metrics.h"
#include "platform/engine/text_layout.h"
#include "platform/kit/kit.h"
#include "platform/render/font_atlas.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

// A hidden window's GL 3.3 context on SDL's off-screen driver, drawing into a framebuffer
// of the size asked. One for the whole program, kept to its end: Mesa's driver, once
// unloaded, would leave its memory unreachable for the leak check.
class GlContext {
 public:
  static GlContext& Shared() {
    static GlContext* shared = new GlContext;
    return *shared;
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  /// Makes this the current context (the world renderer's tests have one of their own).
  void MakeCurrent() {
    if (context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
  }
  bool Ready() const { return context_ != nullptr; }
  std::string Error() const { return SDL_GetError(); }

  void Target(int width, int height) {
    if (framebuffer_ != 0) {
      glDeleteFramebuffers(1, &framebuffer_);
      glDeleteRenderbuffers(1, &colour_);
    }
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  }
  void Clear() {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  std::vector<Color> Read() const {
    std::vector<Color> pixels(static_cast<std::size_t>(width_ * height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

 private:
  GlContext() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint framebuffer_ = 0, colour_ = 0;
  int width_ = 0, height_ = 0;
};

constexpr Color kBackground{0, 0, 0, 255};

class Picture {
 public:
  Picture(std::vector<Color> pixels, int width) : pixels_(std::move(pixels)), width_(width) {}
  // Pixels from the bottom-left corner, as the screen's origin.
  Color At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  int Width() const { return width_; }
  int Height() const { return static_cast<int>(pixels_.size()) / width_; }
  // Pixels other than the background inside [x0, x1) × [y0, y1).
  int Marked(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == kBackground ? 0 : 1;
    return n;
  }
  int Marked() const { return Marked(0, 0, Width(), Height()); }

 private:
  std::vector<Color> pixels_;
  int width_;
};

struct Size {
  int w, h;
};

bool Bluish(Color c) { return c.b > c.r + 60 && c.b > c.g + 30; }
int Brightness(Color c) { return c.r + c.g + c.b; }

class InterfacePass : public HeadlessWorld {
 protected:
  static constexpr int kWidth = 180;  // a quarter of the reference canvas
  static constexpr int kHeight = 320;

  InterfacePass() : HeadlessWorld("ui-pass") {}

  void SetUp() override {
    if (!gl.Ready()) GTEST_SKIP() << "no GL context: " << gl.Error();
    gl.MakeCurrent();
    pass = std::make_unique<render::UiPass>();
  }
  void TearDown() override { pass.reset(); }

  // One canvas at the reference size with the widgets the tests look at.
  void BuildCanvas() {
    scenes.Add("UI", [this](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.SetLayer(GameObject::kUiLayer);
      canvas.AddComponent<ui::Canvas>();
      UiChild(canvas, "Panel", {-200, 400}, {200, 200}).AddComponent<ui::Image>().color = {200, 30,
                                                                                           30, 255};
      GameObject& playObject = UiChild(canvas, "Play", {0, 0}, {400, 160});
      playObject.AddComponent<ui::Image>();
      play = &playObject.AddComponent<ui::Button>();
      GameObject& lockedObject = UiChild(canvas, "Locked", {0, -250}, {400, 160});
      lockedObject.AddComponent<ui::Image>();
      locked = &lockedObject.AddComponent<ui::Button>();
      locked->interactable = false;
      title = &UiChild(canvas, "Title", {0, 570}, {600, 120}).AddComponent<ui::Text>();
      title->text = "Torque";
      title->fontSize = 80;
      slider = &UiChild(canvas, "Volume", {0, -450}, {500, 60}).AddComponent<ui::Slider>();
      slider->value = 0.5f;
      toggle = &UiChild(canvas, "Smoke", {200, 250}, {200, 80}).AddComponent<ui::Toggle>();
      field = &UiChild(canvas, "Name", {-200, 250}, {240, 80}).AddComponent<ui::InputField>();
      GameObject& list = UiChild(canvas, "List", {200, 400}, {200, 200});
      scroll = &list.AddComponent<ui::ScrollRect>();
      GameObject& content = UiChild(list, "Content", {0, 0}, {200, 1000});
      scroll->content = content.GetComponent<ui::RectTransform>();
      // A row above the list's top edge, out of view until the list scrolls.
      UiChild(content, "Row", {0, 300}, {200, 100}).AddComponent<ui::Image>().color = {30, 220, 30,
                                                                                       255};
    });
    Start("UI");
  }
  Picture Draw(int width = kWidth, int height = kHeight) {
    gl.Target(width, height);
    gl.Clear();
    pass->Draw(*engine, width, height);
    return {gl.Read(), width};
  }

  GlContext& gl = GlContext::Shared();
  std::unique_ptr<render::UiPass> pass;
  ui::Button* play = nullptr;
  ui::Button* locked = nullptr;
  ui::Text* title = nullptr;
  ui::Slider* slider = nullptr;
  ui::Toggle* toggle = nullptr;
  ui::InputField* field = nullptr;
  ui::ScrollRect* scroll = nullptr;
};

// Canvas units to pixels at 180 × 320: a quarter, from the centre (90, 160).
int X(float canvas) { return static_cast<int>(90.f + canvas * 0.25f); }
int Y(float canvas) { return static_cast<int>(160.f + canvas * 0.25f); }

TEST_F(InterfacePass, EachWidgetsColourLandsInItsRectangle) {
  BuildCanvas();
  const Picture p = Draw();
  EXPECT_EQ(p.At(X(-200), Y(400)), (Color{200, 30, 30, 255})) << "the panel's own colour";
  EXPECT_EQ(p.At(X(-200 - 110), Y(400)), kBackground) << "just left of the panel";
  EXPECT_EQ(p.At(X(-200), Y(400 + 110)), kBackground) << "just above the panel";
  EXPECT_TRUE(Bluish(p.At(X(0), Y(0)))) << "an untinted button takes the button look";
  EXPECT_TRUE(Bluish(p.At(X(-190), Y(70))));
  EXPECT_EQ(p.At(X(-210), Y(0)), kBackground);
  // The slider at one half: filled (orange) to the left of its knob, track to the right.
  const Color filled = p.At(X(-120), Y(-450));
  const Color empty = p.At(X(120), Y(-450));
  EXPECT_GT(filled.r, filled.b + 100) << "fill";
  EXPECT_LT(empty.r, 100) << "track";
}

TEST_F(InterfacePass, OnlyAChangedLayoutCountsAsANewPicture) {
  BuildCanvas();
  const Picture first = Draw();
  EXPECT_FALSE(pass->Prepare(*engine, kWidth, kHeight)) << "nothing moved";
  // Drawn again from what is already in the buffer, over a cleared frame, it is the same.
  gl.Clear();
  pass->Render();
  const Picture again{gl.Read(), kWidth};
  EXPECT_EQ(again.Marked(), first.Marked());
  EXPECT_EQ(again.At(X(-200), Y(400)), first.At(X(-200), Y(400)));
  title->text = "Duke";
  EXPECT_TRUE(pass->Prepare(*engine, kWidth, kHeight)) << "a new text";
  pass->Render();
  EXPECT_TRUE(pass->Prepare(*engine, kWidth * 2, kHeight * 2)) << "a new size";
  pass->Render();
  title->gameObject().SetActive(false);
  EXPECT_TRUE(pass->Prepare(*engine, kWidth * 2, kHeight * 2)) << "a widget hidden";
}

TEST_F(InterfacePass, ButtonsLookDisabledAndPressed) {
  BuildCanvas();
  const Color normal = Draw().At(X(0), Y(0));
  const Color disabled = Draw().At(X(0), Y(-250));
  EXPECT_NE(normal, disabled);
  EXPECT_FALSE(Bluish(disabled)) << "a disabled button is greyed";

  engine->input().QueueTouch(0, {90.f * 4.f, 160.f * 4.f}, TouchPhase::Began);  // screen 720 × 1280
  Frames(1);
  ASSERT_EQ(engine->ui().Pressed(), &play->gameObject());
  const Color pressed = Draw().At(X(0), Y(0));
  EXPECT_LT(Brightness(pressed), Brightness(normal)) << "held down, the face darkens";
  EXPECT_TRUE(Bluish(pressed));
}

TEST_F(InterfacePass, PanelsAndButtonsAreRoundedFramedAndPushIn) {
  BuildCanvas();
  const Picture p = Draw();
  // The panel spans -300..-100 across and 300..500 up, the button -200..200 and -80..80.
  EXPECT_EQ(p.At(X(-300) + 1, Y(500) - 1), kBackground) << "the panel's corner is cut round";
  EXPECT_EQ(p.At(X(-200) + 1, Y(80) - 1), kBackground) << "so is the button's";
  EXPECT_GT(Brightness(p.At(X(-300), Y(400))), Brightness(p.At(X(-200), Y(400))) + 60)
      << "a lighter frame at the panel's edge";
  const auto shade = [&](const Picture& q) {
    return Brightness(q.At(X(0), Y(60))) - Brightness(q.At(X(0), Y(-60)));
  };
  EXPECT_GT(shade(p), 20) << "the button's face is lit from above";
  engine->input().QueueTouch(0, {90.f * 4.f, 160.f * 4.f}, TouchPhase::Began);
  Frames(1);
  ASSERT_EQ(engine->ui().Pressed(), &play->gameObject());
  EXPECT_LT(shade(Draw()), -20) << "held down, from below";
}

TEST_F(InterfacePass, QuadsShareCallsByKindYetWhatIsDrawnLaterStaysOnTop) {
  constexpr Color kCover{40, 200, 60, 255};
  scenes.Add("UI", [&](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.SetLayer(GameObject::kUiLayer);
    canvas.AddComponent<ui::Canvas>();
    // A row of two labelled buttons, then a panel over the first one's label.
    for (const float x : {-180.f, 180.f}) {
      GameObject& button = UiChild(canvas, "Button", {x, 0}, {320, 200});
      button.AddComponent<ui::Image>();
      button.AddComponent<ui::Button>();
      auto& label = UiChild(button, "Label", {0, 0}, {300, 180}).AddComponent<ui::Text>();
      label.text = "WWWW";
      label.fontSize = 120;
      label.alignment = ui::TextAnchor::MiddleCenter;
    }
    UiChild(canvas, "Cover", {-180, 0}, {140, 100}).AddComponent<ui::Image>().color = kCover;
  });
  Start("UI");
  const Picture p = Draw();
  EXPECT_EQ(p.At(X(-180), Y(0)), kCover);
  // White letter pixels across [x0, x1) canvas units, over the labels' middle.
  const auto lit = [&](float x0, float x1) {
    int n = 0;
    for (int y = Y(-40); y < Y(40); ++y)
      for (int x = X(x0); x < X(x1); ++x) n += Brightness(p.At(x, y)) > 600 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(lit(-240.f, -120.f), 0) << "the later panel hides the label under it";
  EXPECT_GT(lit(40.f, 320.f), 20) << "the other label is drawn over its button";
  EXPECT_GT(lit(-320.f, -260.f), 0) << "the covered label shows beside the panel";
  // The faces in one call, the labels in one, the panel in one.
  EXPECT_EQ(pass->DrawCalls(), 3);
}

TEST_F(InterfacePass, TextMarksOnlyItsRectangle) {
  BuildCanvas();
  const Picture p = Draw();
  // "Torque" at 80 units is 20 pixels high in a 150 × 30 pixel box.
  const int inside = p.Marked(X(-300), Y(510), X(300), Y(630));
  EXPECT_GT(inside, 150);
  EXPECT_EQ(p.Marked(0, Y(630) + 1, kWidth, kHeight), 0) << "nothing above the text";
  EXPECT_EQ(p.Marked(X(-90), Y(500) + 1, X(300), Y(520)), 0) << "nothing below it";

  title->text.clear();
  EXPECT_EQ(Draw().Marked(X(-300), Y(510), X(300), Y(630)), 0) << "an empty text draws nothing";
}

TEST_F(InterfacePass, TextSitsWhereItsAlignmentSays) {
  BuildCanvas();
  // An empty band of the canvas, 150 × 35 pixels.
  ui::Text& label =
      UiChild(Object("Canvas"), "Label", {0, -560}, {600, 140}).AddComponent<ui::Text>();
  label.text = "Ab";
  label.fontSize = 40;
  const int x0 = X(-300), x1 = X(300), y0 = Y(-630), y1 = Y(-490);
  using A = ui::TextAnchor;
  const struct {
    A anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
  } cases[] = {{A::UpperLeft, 0, 0},  {A::UpperCenter, 1, 0},  {A::UpperRight, 2, 0},
               {A::MiddleLeft, 0, 1}, {A::MiddleCenter, 1, 1}, {A::MiddleRight, 2, 1},
               {A::LowerLeft, 0, 2},  {A::LowerCenter, 1, 2},  {A::LowerRight, 2, 2}};
  for (const auto& c : cases) {
    label.alignment = c.anchor;
    const Picture p = Draw();
    int left = x1, right = x0, bottom = y1, top = y0;
    for (int y = std::max(0, y0 - 4); y < std::min(kHeight, y1 + 4); ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!(p.At(x, y) == kBackground)) {
          left = std::min(left, x), right = std::max(right, x);
          bottom = std::min(bottom, y), top = std::max(top, y);
        }
    const int anchor = static_cast<int>(c.anchor);
    ASSERT_LT(left, right) << anchor;
    EXPECT_GE(left, x0) << anchor;
    EXPECT_LE(right, x1) << anchor;
    EXPECT_GE(bottom, y0) << anchor;
    EXPECT_LE(top, y1) << anchor;
    const int slackX = 3, slackY = 5;
    const int midX = (left + right) / 2 - (x0 + x1) / 2;
    const int midY = (bottom + top) / 2 - (y0 + y1) / 2;
    // How far the ink is from the edge (or the middle) it should keep to.
    const int offX[] = {left - x0, std::abs(midX), x1 - right};
    const int offY[] = {y1 - top, std::abs(midY), bottom - y0};
    EXPECT_LE(offX[c.column], slackX) << anchor;
    EXPECT_LE(offY[c.row], slackY) << anchor;
  }
}

TEST_F(InterfacePass, AnchoredWidgetsAndCutTextsAreDrawnWhereTheLayoutSays) {
  BuildCanvas();
  // A bar stretched along the bottom edge, 20 units in from each side and 60 high.
  GameObject& bar = UiChild(Object("Canvas"), "Bar", {0, 0}, {0, 60});
  Stretch(bar, {20, 0});
  auto* rect = bar.GetComponent<ui::RectTransform>();
  rect->anchorMax.y = 0.f;
  rect->pivot = {0.5f, 0.f};
  rect->sizeDelta.y = 60.f;
  bar.AddComponent<ui::Image>().color = {30, 200, 60, 255};
  // A text far too long for its box, cut to what fits and ending in "…".
  ui::Text& cut = UiChild(Object("Canvas"), "Cut", {0, -385}, {300, 40}).AddComponent<ui::Text>();
  cut.text = "A sentence much too long for so narrow a box, however it wraps";
  for (const Size size : {Size{kWidth, kHeight}, Size{kWidth * 2, kHeight * 3}}) {
    engine->screen().SetResolution(size.w, size.h, false);
    const Picture p = Draw(size.w, size.h);
    const Rect r = *ui::ScreenRect(bar, engine->screen());
    // Green near both ends of the bar (its corners are rounded), nothing just outside it.
    const auto green = [](Color c) { return c.g > c.r + 60 && c.g > c.b + 60; };
    const int mid = static_cast<int>(r.y + r.height * 0.5f);
    const int in = static_cast<int>(r.width * 0.05f);
    EXPECT_TRUE(green(p.At(static_cast<int>(r.x) + in, mid))) << size.w;
    EXPECT_TRUE(green(p.At(static_cast<int>(r.Right()) - in, mid))) << size.w;
    EXPECT_EQ(p.At(static_cast<int>(r.x) - 2, mid), kBackground) << "the inset is kept";
    const Rect box = *ui::ScreenRect(cut.gameObject(), engine->screen());
    const int x0 = static_cast<int>(box.x), x1 = static_cast<int>(box.Right());
    const int y0 = static_cast<int>(box.y), y1 = static_cast<int>(box.Top());
    EXPECT_GT(p.Marked(x0, y0, x1 + 1, y1 + 1), 0) << "the text shows";
    EXPECT_EQ(p.Marked(0, y0 - 3, x0 - 1, y1 + 3) + p.Marked(x1 + 2, y0 - 3, size.w, y1 + 3), 0)
        << "nothing beside its box";
    EXPECT_EQ(p.Marked(0, y1 + 2, size.w, y1 + 6), 0) << "nothing above it";
    ASSERT_TRUE(ui::LayOutOnScreen(cut, engine->screen()));
    EXPECT_FALSE(ui::LayOutOnScreen(cut, engine->screen())->fits);
  }
}

TEST_F(InterfacePass, ToggleShowsItsTickAndTheFocusedFieldItsCaret) {
  BuildCanvas();
  const auto accent = [](const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += p.At(x, y).r > 200 && p.At(x, y).b < 100 ? 1 : 0;
    return n;
  };
  const int box[] = {X(100), Y(210), X(300), Y(290)};
  EXPECT_EQ(accent(Draw(), box[0], box[1], box[2], box[3]), 0) << "off: no tick";
  toggle->isOn = true;
  EXPECT_GT(accent(Draw(), box[0], box[1], box[2], box[3]), 10) << "on: the tick";

  // The field is light; a caret is a dark stroke near its left edge while it has focus.
  const auto dark = [](const Picture& p) {
    int n = 0;
    for (int y = Y(220); y < Y(280); ++y)
      for (int x = X(-320); x < X(-260); ++x) n += Brightness(p.At(x, y)) < 200 ? 1 : 0;
    return n;
  };
  const int unfocused = dark(Draw());
  engine->ui().SetSelected(&field->gameObject());
  EXPECT_EQ(dark(Draw()), unfocused) << "pressed is not typed into";
  engine->ui().BeginEditing(*field);
  const int focused = dark(Draw());
  EXPECT_GT(focused, unfocused);
}

TEST_F(InterfacePass, AListClipsItsContentAndDrawsItScrolled) {
  BuildCanvas();
  const auto green = [](const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x) n += p.At(x, y) == Color{30, 220, 30, 255} ? 1 : 0;
    return n;
  };
  EXPECT_EQ(green(Draw()), 0) << "the row lies above the list, clipped away";
  scroll->Scroll({0, -250});  // half of the row comes into view
  const Picture p = Draw();
  EXPECT_GT(green(p), 200);
  EXPECT_LT(green(p), 50 * 25 + 60) << "no more than the half inside the list";
  EXPECT_EQ(p.At(X(200), Y(500) + 2), kBackground) << "nothing over the list's top edge";
}

TEST_F(InterfacePass, BrokenAndHugeTextsDrawWithoutHarm) {
  BuildCanvas();
  const std::string cases[] = {
      std::string("\xff\xfe Tor\xc3que \xe2\x82", 13),          // stray, cut and truncated bytes
      std::string("\xed\xa0\x80\xc0\xaf\xf8\x88\x80\x80\x80"),  // surrogate, overlong, 5-byte
      std::string(10000, 'W'),
      std::string(2500, ' ') + "ş ğ ı İ",
  };
  for (const std::string& text : cases) {
    title->text = text;
    const Picture p = Draw();
    EXPECT_GT(p.Marked(X(-300), Y(510), X(300), Y(630)), 0) << text.size();
  }
}

TEST_F(InterfacePass, ASteeringWheelIsDrawnTurnedClockwiseByItsAngle) {
  scenes.Add("Wheel", [](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.SetLayer(GameObject::kUiLayer);
    canvas.AddComponent<ui::Canvas>();
    GameObject& wheel = UiChild(canvas, "Wheel", {0, 0}, {400, 400});
    wheel.AddComponent<ui::Image>().sprite = "control-Wheel";
    wheel.AddComponent<kit::SteeringWheel>();
  });
  Start("Wheel");
  auto& wheel = *Object("Canvas/Wheel").GetComponent<kit::SteeringWheel>();
  // Ink at `r` of the wheel's radius (100 canvas units a 0.5) in the direction `degrees`
  // clockwise from straight down, where the lower spoke points while the wheel is centred.
  const auto inked = [](const Picture& p, float degrees) {
    const float a = degrees * 0.0174532925f;
    return !(p.At(X(-100.f * std::sin(a)), Y(-100.f * std::cos(a))) == kBackground);
  };
  const Picture centred = Draw();
  EXPECT_TRUE(inked(centred, 0.f) && inked(centred, 90.f) && inked(centred, -90.f))
      << "spokes down and to either side";
  EXPECT_FALSE(inked(centred, 180.f)) << "none up";
  for (const float angle : {30.f, -30.f, 60.f, -60.f, 150.f}) {
    SCOPED_TRACE(angle);
    wheel.angle = angle;
    const Picture turned = Draw();
    // Clockwise, the spoke that pointed down swings to the left.
    EXPECT_TRUE(inked(turned, angle));
    EXPECT_FALSE(inked(turned, -angle));
    EXPECT_GT(turned.Marked(), centred.Marked() * 9 / 10) << "the whole wheel, turned";
  }
  wheel.angle = 0.f;
  const Picture back = Draw();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(back.At(x, y), centred.At(x, y));
}

TEST(FontText, Utf8DecodesAndReplacesWhatIsBroken) {
  using tdk::DecodeUtf8;
  using tdk::kReplacement;
  const struct {
    std::string bytes;
    std::u32string codes;
  } cases[] = {
      {"Ab", U"Ab"},
      {"şğıİ€", U"şğıİ€"},
      {"\xff"
       "A",
       {kReplacement, U'A'}},
      {"\xc3", {kReplacement}},  // cut at the end
      {"\xe2\x82"
       "A",
       {kReplacement, U'A'}},                               // broken by a new character
      {"\xc0\xaf", {kReplacement}},                         // overlong '/'
      {"\xed\xa0\x80", {kReplacement}},                     // a surrogate
      {"\xf4\x90\x80\x80", {kReplacement}},                 // past U+10FFFF
      {"\xf0\x9f\x8f\x81", {char32_t{0x1F3C1}}},            // a four-byte sequence
      {std::string("a\0b", 3), {U'a', char32_t{0}, U'b'}},  // a zero byte is a character
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.codes) << c.bytes;
}

TEST(FontText, TheAtlasAdvancesAsTheEngineMeasures) {
  // The engine lays text out headless from the measures taken at build time; the window
  // draws from these atlases. They must agree, glyph for glyph, in both faces.
  for (const font::Face face : {font::Face::Text, font::Face::Title}) {
    const render::FontAtlas atlas(std::string(font::File(face)), face);
    for (const font::GlyphAdvance& g : font::Glyphs(face)) {
      ASSERT_TRUE(atlas.Has(g.code)) << static_cast<unsigned>(g.code);
      EXPECT_EQ(atlas.Find(g.code).advance, g.advance) << static_cast<unsigned>(g.code);
    }
    // A character the face lacks measures as what the atlas draws in its place.
    EXPECT_EQ(atlas.Find(char32_t{0x4E2D}).advance, font::Advance(char32_t{0x4E2D}, face));
  }
}

TEST(FontText, TheAtlasHasTheLettersOfTheGamesLanguages) {
  // The title face carries the titles of the Turkish and German texts too.
  const render::FontAtlas title{std::string(font::File(font::Face::Title)), font::Face::Title};
  for (char32_t c : std::u32string(U"AZaz09ŞşĞğıİÇçÖöÜüÄäß€"))
    EXPECT_TRUE(title.Has(c)) << "title face: " << static_cast<unsigned>(c);
  const render::FontAtlas font;
  for (char32_t c : std::u32string(U"AZaz09ŞşĞğıİÇçÖöÜüÄäßÉéÑñÁáÍíÓóÚúÃãÕõÂâÊêÔôÀà€°%←→↑↓»–"))
    EXPECT_TRUE(font.Has(c)) << static_cast<unsigned>(c);
  EXPECT_EQ(&font.Find(char32_t{0x4E2D}), &font.Find(tdk::kReplacement))
      << "a letter the font lacks draws as the replacement";
  const render::Glyph& w = font.Find(U'W');
  EXPECT_GT(w.width, 0);
  int covered = 0;
  for (int y = w.y; y < w.y + w.height; ++y)
    for (int x = w.x; x < w.x + w.width; ++x)
      covered += font.Pixels()[static_cast<std::size_t>(y * font.Width() + x)] > 128;
  EXPECT_GT(covered, w.width * w.height / 8) << "the glyph's pixels are in the atlas";
  EXPECT_THROW(render::FontAtlas("/nonexistent/font.ttf"), std::runtime_error);
}

TEST_F(InterfacePass, AnIconIsItsGlyphInItsTintAndAnUnknownOneDrawsNothing) {
  scenes.Add("Icons", [](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.SetLayer(GameObject::kUiLayer);
    canvas.AddComponent<ui::Canvas>();
    auto& icon = UiChild(canvas, "Icon", {0, 0}, {400, 400}).AddComponent<ui::Image>();
    icon.color = {230, 40, 40, 255};
    icon.raycastTarget = false;
  });
  Start("Icons");
  auto& icon = *Object("Canvas/Icon").GetComponent<ui::Image>();
  // Ink on either side of the icon's centre line.
  const auto halves = [&](const std::string& name) {
    icon.sprite = "icon:" + name;
    const Picture p = Draw();
    return std::pair{p.Marked(X(-200), Y(-200), X(0), Y(200)),
                     p.Marked(X(0), Y(-200), X(200), Y(200))};
  };
  const auto [leftOfLeft, rightOfLeft] = halves("arrow_left");
  const auto [leftOfRight, rightOfRight] = halves("arrow_right");
  EXPECT_GT(leftOfLeft + rightOfLeft, 100) << "the icon is drawn";
  EXPECT_LT(leftOfLeft + rightOfLeft, 100 * 100 / 2) << "a shape, not a filled square";
  EXPECT_NE(leftOfLeft, rightOfLeft);
  EXPECT_EQ(leftOfLeft > rightOfLeft, rightOfRight > leftOfRight) << "the two arrows mirror";
  icon.sprite = "icon:pause";
  const Picture pause = Draw();
  bool tinted = false;
  for (int y = 0; y < kHeight && !tinted; ++y)
    for (int x = 0; x < kWidth && !tinted; ++x) tinted = pause.At(x, y) == Color{230, 40, 40, 255};
  EXPECT_TRUE(tinted) << "in the picture's tint";
  icon.sprite = "icon:no_such_icon";
  EXPECT_EQ(Draw().Marked(), 0);
}

TEST(FontText, IconsAreFoundByNameAndPutIntoTheAtlasOnce) {
  render::FontAtlas font;
  int version = font.Version();
  for (const char* name : {"arrow_left", "pause", "local_gas_station", "circle"}) {
    SCOPED_TRACE(name);
    const render::Glyph* g = font.Icon(name);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(font.Version(), ++version) << "a new icon changes the pixels";
    EXPECT_EQ(font.Icon(name), g) << "and is kept";
    EXPECT_EQ(font.Version(), version);
    ASSERT_GT(g->width, 0);
    ASSERT_LE(g->y + g->height, font.Height());
    int covered = 0;
    for (int y = g->y; y < g->y + g->height; ++y)
      for (int x = g->x; x < g->x + g->width; ++x)
        covered += font.Pixels()[static_cast<std::size_t>(y * font.Width() + x)] > 128;
    EXPECT_GT(covered, g->width * g->height / 10);
  }
  EXPECT_EQ(font.Icon("no_such_icon"), nullptr);
  EXPECT_EQ(font.Icon(""), nullptr);
  EXPECT_EQ(font.Version(), version);
  render::FontAtlas withoutIcons(std::string(font::File()), font::Face::Text,
                                 "/nonexistent/icons.ttf");
  EXPECT_EQ(withoutIcons.Icon("pause"), nullptr) << "no icon font: no icons, and no crash";
  EXPECT_TRUE(withoutIcons.Has(U'A'));
  EXPECT_LT(withoutIcons.Height(), font.Height()) << "and no room kept for them";
}

TEST(FontText, TheAtlasKeepsRoomForAFixedNumberOfIcons) {
  // A table of its own: more names for the pause icon than there is room for, and lines that
  // are no entries.
  constexpr int kNames = render::FontAtlas::kIconRoom + 20;
  const auto names = std::filesystem::temp_directory_path() / "tdk-icon-names.scss";
  {
    std::ofstream table(names);
    table << "$codepoints: (\n\t\"broken\": zz,\n";
    for (int i = 0; i < kNames; ++i) table << "\t\"pause" << i << "\": e034,\n";
    table << ");\n";
  }
  render::FontAtlas font(std::string(font::File()), font::Face::Text,
                         std::string(render::kIconFont), names.string());
  std::filesystem::remove(names);
  EXPECT_EQ(font.Icon("broken"), nullptr);
  int found = 0;
  for (int i = 0; i < kNames; ++i) found += font.Icon("pause" + std::to_string(i)) != nullptr;
  EXPECT_EQ(found, render::FontAtlas::kIconRoom) << "the rest are refused, not written past";
  EXPECT_EQ(font.Pixels().size(), static_cast<std::size_t>(font.Width() * font.Height()));
}

class BuiltScenesPass : public InterfacePass {
 protected:
  BuiltScenesPass() {
    settings =
        Settings::Load(std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json", log);
    scenes = BuildScenes();
  }
};

TEST_F(BuiltScenesPass, TheMenuCanvasIsDrawnInFewCalls) {
  Start("MENU", 3);
  const Picture p = Draw(720, 1280);
  EXPECT_GT(p.Marked(), 720 * 1280 / 20) << "the menu is not blank";
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 1280; y += 4)
    for (int x = 0; x < 720; x += 4) {
      const Color c = p.At(x, y);
      colours.insert(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
    }
  EXPECT_GT(colours.size(), 5u) << "panels, buttons and text, not one flat fill";
  // A call for each kind of quad (fills, glyphs, rounded boxes, figures, pictures) in each
  // layer of panels that overlap.
  EXPECT_LE(pass->DrawCalls(), 20) << pass->Quads() << " quads";

  constexpr int kRuns = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) pass->Draw(*engine, 720, 1280);
  glFinish();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("menu_draw_ms", std::to_string(ms / kRuns));
  std::printf("MENU canvas at 720x1280: %.2f ms a draw, %d draw calls, %d quads\n", ms / kRuns,
              pass->DrawCalls(), pass->Quads());
}

TEST_F(BuiltScenesPass, EveryIconTheScenesShowIsInTheIconFontAndAllFitTheAtlasTogether) {
  // A misspelt icon draws nothing, and one past the atlas's room neither: both unseen.
  std::set<std::string> names;
  for (const char* scene :
       {"Boot", "character", "tutorial", "MENU", "ISTANBUL", "ALBERTA", "GARAGE", "Win", "ARENA"}) {
    Start(scene, 1);
    engine->ForEachObject(true, [&](GameObject& o) {
      if (const auto* image = o.GetComponent<ui::Image>();
          image != nullptr && image->sprite.starts_with("icon:"))
        names.insert(image->sprite.substr(5));
      return true;
    });
  }
  EXPECT_GT(names.size(), 30u) << "the buttons, the top bar and the race carry icons";
  EXPECT_LE(static_cast<int>(names.size()), render::FontAtlas::kIconRoom);
  render::FontAtlas font;
  for (const std::string& name : names) EXPECT_NE(font.Icon(name), nullptr) << name;
}

TEST_F(BuiltScenesPass, TheRacesPedalsLightUpWhileHeld) {
  Start("ISTANBUL", 3);
  // The controls show once the intro and the countdown are over.
  ASSERT_TRUE(RunUntil([&] { return engine->FindWithTag("gasClick") != nullptr; }, 900));
  GameObject* gas = engine->FindWithTag("gasClick");
  ASSERT_TRUE(gas->ActiveInHierarchy());
  auto& pedal = *gas->GetComponent<kit::TouchButton>();
  const Vec2 at = gas->GetComponent<ui::RectTransform>()->CanvasCenter();
  const int x = static_cast<int>(360.f + at.x);
  const int y = static_cast<int>(640.f + at.y);
  pedal.pressed = false;
  const Color up = Draw(720, 1280).At(x, y);
  pedal.pressed = true;
  const Color held = Draw(720, 1280).At(x, y);
  EXPECT_GT(Brightness(up), 0) << "the pedal shows over the world";
  EXPECT_GT(Brightness(held), Brightness(up) + 60);
}

}  // namespace
}  // namespace tdk::test
