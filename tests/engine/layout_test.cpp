// Rect transforms, the safe area and text fitting: where the interface puts things.

#include <gtest/gtest.h>

#include "platform/engine/font_metrics.h"
#include "platform/engine/text_layout.h"
#include "platform/engine/ui.h"
#include "platform/engine/utf8.h"
#include "tests/engine/world_fixture.h"

namespace tdk::test {
namespace {

// Places rect transforms under a canvas, resolves them to screen rects and fits text into boxes,
// comparing the results with numbers worked out by hand. The Layout fixture builds a chain of
// canvas, frame and item, and an object outside any canvas. A test writes Placement values into
// frame and item with Apply, and On sets the screen size before it asks for a rect, so the same
// objects serve each row of a table. The text tests need no engine: they lay out a ui::Text and
// check its lines against widths that Measure sums from the font's advances.
struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100.f, 30.f};
};

// Overwrites the five fields together, so nothing of the row before stays behind in the shared
// objects.
void Apply(ui::RectTransform& r, const Placement& p) {
  r.anchorMin = p.anchorMin;
  r.anchorMax = p.anchorMax;
  r.pivot = p.pivot;
  r.anchoredPosition = p.position;
  r.sizeDelta = p.size;
}

class Layout : public World {
 protected:
  void SetUp() override {
    AddScene("UI", [this](Scene& s) {
      GameObject& root = s.CreateObject("Canvas");
      root.SetLayer(GameObject::kUiLayer);
      root.AddComponent<ui::Canvas>();
      frame = &Child(root, "Frame");
      item = &Child(*frame, "Item");
      // It has a rect transform but no canvas above it, so ScreenRect has nothing to measure it
      // against and must return no value.
      loose = &s.CreateObject("Loose");
      loose->AddComponent<ui::RectTransform>();
    });
    Start("UI");
  }

  // The image gives the object something drawn, which the touch test looks for.
  GameObject& Child(GameObject& parent, std::string name) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.SetLayer(GameObject::kUiLayer);
    o.AddComponent<ui::RectTransform>();
    o.AddComponent<ui::Image>();
    return o;
  }

  // The resolution is set first because the canvas scale, and so the rect, depends on it. The
  // result is dereferenced unchecked, so the object must stand under a canvas.
  Rect On(int w, int h, const GameObject& o) {
    engine->screen().SetResolution(w, h, false);
    return *ui::ScreenRect(o, engine->screen());
  }

  // The scene owns these objects; its builder fills the pointers in, so they are usable once SetUp
  // is done.
  GameObject* frame = nullptr;
  GameObject* item = nullptr;
  GameObject* loose = nullptr;
};

// The defaults row: the canvas centre (360, 640) plus the offset (10, 20) puts the pivot at (370,
// 660), and taking off half the size, (50, 15), gives the corner (320, 645).
TEST_F(Layout, AnchorsPivotsAndStretchPlaceAnObjectInItsParent) {
  // Stretches the frame over the whole canvas, so the item's rect can be worked out from the
  // screen's edges alone.
  const Placement fill{{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {0.f, 0.f}};
  const struct {
    const char* what;
    Placement frame, item;
    // At 1080 × 1280 the width is 1.5 times the reference and the height once; the scale expected
    // is the square root of 1.5 × 1, about 1.2247449.
    int w, h;  // screen; the reference canvas is 720 × 1280
    // x and y are the lower-left corner in pixels, with y growing upwards.
    Rect expected;
  } cases[] = {
      {"the defaults: centre offset and size",
       fill,
       {.position = {10, 20}},
       720,
       1280,
       {320, 645, 100, 30}},
      {"top-right corner, pivot in the corner",
       fill,
       {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
       720,
       1280,
       {610, 1220, 100, 50}},
      {"stretched both ways, inset by a negative size",
       fill,
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -20}},
       720,
       1280,
       {20, 10, 680, 1260}},
      {"a bar along the bottom",
       fill,
       {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-20, 100}},
       720,
       1280,
       {10, 30, 700, 100}},
      {"inside a parent that sits in a corner",
       {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {200, 100}},
       {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}},
       720,
       1280,
       {60, 120, 50, 20}},
      {"twice the pixels: units scale, fractions hold",
       fill,
       {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}},
       1440,
       2560,
       {1220, 20, 200, 100}},
      {"a wider screen: the right edge follows it",
       fill,
       {{0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 80}},
       1080,
       1280,
       {0, 0, 1080, 80 * 1.2247449f}},
  };
  for (const auto& c : cases) {
    Apply(*frame->GetComponent<ui::RectTransform>(), c.frame);
    Apply(*item->GetComponent<ui::RectTransform>(), c.item);
    const Rect r = On(c.w, c.h, *item);
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
  }
  EXPECT_FALSE(ui::ScreenRect(*loose, engine->screen())) << "off any canvas";
}

// Expand takes the smaller of the two ratios to 720 × 1280, so the reference rectangle fits on
// both axes: 1080 × 2400 gives 1.5 and 1.875, hence 1.5; 2400 × 1080 gives 3.33 and 0.84375, hence
// 0.84375.
TEST_F(Layout, AnExpandingCanvasKeepsItsWholeReferenceSizeOnAnyScreen) {
  auto* canvas = engine->FindByPath("Canvas")->GetComponent<ui::Canvas>();
  const struct {
    ui::ScreenMatchMode mode;
    int w, h;
    float scale;
  } cases[] = {
      {ui::ScreenMatchMode::Expand, 1080, 2400, 1.5f},      // a tall phone: by its width
      {ui::ScreenMatchMode::Expand, 2400, 1080, 0.84375f},  // turned: by its height
      {ui::ScreenMatchMode::Expand, 450, 800, 0.625f},
      {ui::ScreenMatchMode::MatchWidthOrHeight, 720, 1280, 1.f},
      {ui::ScreenMatchMode::MatchWidthOrHeight, 1440, 2560, 2.f},
  };
  for (const auto& c : cases) {
    canvas->screenMatchMode = c.mode;
    EXPECT_FLOAT_EQ(canvas->Scale(c.w, c.h), c.scale) << c.w << "x" << c.h;
  }
}

TEST_F(Layout, TheSafeAreaFrameKeepsItsContentClearOfTheMargin) {
  frame->AddComponent<ui::SafeArea>();
  Apply(*frame->GetComponent<ui::RectTransform>(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  Apply(*item->GetComponent<ui::RectTransform>(), {{1, 1}, {1, 1}, {1, 1}, {}, {100, 50}});
  Screen& screen = engine->screen();
  screen.SetResolution(720, 1280, false);
  EXPECT_EQ(On(720, 1280, *item), (Rect{620, 1230, 100, 50})) << "no margin: the screen's edge";
  screen.safeMargin[2] = 30.f;  // right
  screen.safeMargin[3] = 90.f;  // top: a notch
  // On sets the resolution again, so the margins have to outlast that call. The item's corner
  // follows the safe area: 720 - 30 - 100 = 590 and 1280 - 90 - 50 = 1140.
  EXPECT_EQ(On(720, 1280, *item), (Rect{590, 1140, 100, 50}));
  EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 690, 1190}));
  // 720 - 5000 - 30 is far below zero, and the width must not follow it there.
  screen.safeMargin[0] = 5000.f;
  EXPECT_GE(screen.SafeArea().width, 0.f) << "a margin wider than the screen leaves nothing";
}

TEST_F(Layout, TouchesFindWhatIsDrawnWhereTheRectSays) {
  Apply(*frame->GetComponent<ui::RectTransform>(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  Apply(*item->GetComponent<ui::RectTransform>(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
  for (const auto& [w, h] : {std::pair{450, 800}, std::pair{1080, 2400}}) {
    const Rect r = On(w, h, *item);
    EXPECT_EQ(engine->ui().Raycast(*engine, r.Center()), item) << w << "x" << h;
    const std::vector<GameObject*> under = engine->ui().RaycastAll(*engine, r.Center());
    // The canvas object above them is not in the list: only the item and the frame come back.
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0], item) << "top first";
    EXPECT_EQ(under[1], frame);
    // The item fills the frame's lower-left corner, so a point one pixel past its top-right corner
    // is off the item but still on the frame.
    EXPECT_EQ(engine->ui().Raycast(*engine, {r.Right() + 1.f, r.Top() + 1.f}), frame);
  }
}

// ---- text ----------------------------------------------------------------------------------

ui::Text Label(std::string text, int size, bool bestFit = false, int smallest = 10) {
  ui::Text t;
  t.text = std::move(text);
  t.fontSize = size;
  t.resizeTextForBestFit = bestFit;
  t.resizeTextMinSize = smallest;
  // The upper limit is the label's own size, so best fit can shrink a label but not enlarge it.
  t.resizeTextMaxSize = size;
  return t;
}

// The bar is added only once something has been written, so an empty first line would leave no
// trace.
std::string Shown(const ui::TextLayout& layout) {
  std::string out;
  for (const ui::TextLine& line : layout.lines)
    out += (out.empty() ? "" : "|") + EncodeUtf8(line.codes);
  return out;
}

// Sums the advances at the font's stored size and then scales the sum to px, which gives the tests
// a width worked out apart from the layout.
float Measure(std::string_view text, float px, font::Face face = font::Face::Text) {
  float w = 0.f;
  for (char32_t c : DecodeUtf8(text)) w += font::Advance(c, face);
  return w * px / font::kPixelSize;
}

TEST(TextFitting, ShrinksThenWrapsThenEndsInAnEllipsis) {
  const float word = Measure("CheckTouchScreen", 28.f);
  // Box heights are multiples of this line: 2.5 lines hold two, 1.2 hold one and 0.8 hold none.
  // Widths come from Measure with a pixel to spare, or as a share of a word.
  const float line = font::LineHeight() * 28.f / font::kPixelSize;
  const struct {
    const char* what;
    ui::Text text;
    float w, h;
    bool fits;
    const char* shown;  // lines joined by '|'; nullptr: not checked
    bool smaller;       // drawn below its size
  } cases[] = {
      {"room to spare", Label("Start", 28), 260, 60, true, "Start", false},
      {"best fit shrinks a long word", Label("CheckTouchScreen", 28, true), word * 0.7f, 60, true,
       "CheckTouchScreen", true},
      {"best fit keeps the size that fits", Label("Start", 28, true), 260, 60, true, "Start",
       false},
      {"without best fit a long word is broken", Label("CheckTouchScreen", 28), word * 0.7f,
       line * 3, false, nullptr, false},
      {"wraps at spaces", Label("Spin the wheel", 28), Measure("Spin the", 28) + 1, line * 2.5f,
       true, "Spin the|wheel", false},
      {"cut at the box's height, ending in an ellipsis", Label("Spin the wheel", 28),
       Measure("Spin the…", 28) + 1, line * 1.2f, false, "Spin the…", false},
      {"the ellipsis takes the room of what it replaces", Label("Spin the wheel", 28),
       Measure("Spin the", 28) + 1, line * 1.2f, false, "Spin t…", false},
      {"at the floor it still does not fit", Label("CheckTouchScreen", 28, true, 20),
       Measure("CheckTouchScreen", 20) * 0.5f, line * 0.8f, false, nullptr, true},
      {"an empty text fits", Label("", 28), 10, 60, true, "", false},
      {"best fit from a size no text has (set in the title face)",
       Label("Start", 1'000'000'000, true), 260, 60, true, "Start", false},
  };
  for (const auto& c : cases) {
    const ui::TextLayout layout = ui::LayOutText(c.text, c.w, c.h, 1.f);
    EXPECT_EQ(layout.fits, c.fits) << c.what;
    if (c.shown != nullptr) {
      EXPECT_EQ(Shown(layout), c.shown) << c.what;
    }
    // The last row asks for a size of a billion. Capping the comparison at 28 turns its check into
    // one that the text is drawn at 28 pixels or more.
    EXPECT_EQ(layout.pixelSize < static_cast<float>(std::min(c.text.fontSize, 28)), c.smaller)
        << c.what;
    for (const ui::TextLine& l : layout.lines) {
      // A text that does not fit may run past its box, so the bounds hold only for the rows that
      // fit.
      if (c.fits) {
        EXPECT_LE(l.width, c.w + 0.01f) << c.what;
      }
      // Measured in the face and size the layout reports, whichever it picked, so its own line
      // widths must agree with what it says it drew.
      EXPECT_NEAR(l.width, Measure(EncodeUtf8(l.codes), layout.pixelSize, layout.face), 0.01f)
          << c.what;
    }
    if (c.fits) {
      EXPECT_LE(layout.lineHeight * static_cast<float>(layout.lines.size()), c.h + 0.01f) << c.what;
    }
  }
}

TEST(TextFitting, TheSameTextAndBoxLayOutAlikeAtAnyScale) {
  // A box and its text scaled together break their lines at the same places.
  const ui::Text t = Label("Günlük ödül: çarkı çevir ve kazan", 28, true, 12);
  // Box and scale both grow by three. A size rounded to whole pixels on the way could show up as
  // another line break or a ratio other than 3.
  const ui::TextLayout one = ui::LayOutText(t, 200, 90, 1.f);
  const ui::TextLayout three = ui::LayOutText(t, 600, 270, 3.f);
  EXPECT_EQ(Shown(one), Shown(three));
  EXPECT_FLOAT_EQ(three.pixelSize, one.pixelSize * 3.f);
  EXPECT_TRUE(one.fits);
}

TEST(TextFitting, TheFontMeasuresCoverTheGamesLanguages) {
  for (char32_t c : std::u32string(U"AZaz09ŞşĞğıİÇçÖöÜüÄäßÉéÑñ€…"))
    EXPECT_TRUE(font::Has(c)) << static_cast<unsigned>(c);
  // A Chinese character, which the font does not hold. It takes the width of the replacement
  // character, so such a text can still be measured.
  EXPECT_FALSE(font::Has(char32_t{0x4E2D}));
  EXPECT_EQ(font::Advance(char32_t{0x4E2D}), font::Advance(kReplacement));
  EXPECT_GT(font::Advance(U'W'), font::Advance(U'i'));
  EXPECT_GT(font::LineHeight(), font::Ascender());
}

}  // namespace
}  // namespace tdk::test
