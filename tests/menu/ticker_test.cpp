/*
 * Runs a Ticker for 150 frames and checks that its two texts scroll left as one endless strip, the
 * second a text width behind the first, with both starting over after one width. The fixture
 * registers the scene that Start then builds; the test measures the width itself and compares
 * positions frame by frame.
 */
#include "menu/Ticker.h"

#include <gtest/gtest.h>

#include "platform/engine/text_layout.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

class TickerTest : public HeadlessWorld {
 protected:
  TickerTest() : HeadlessWorld("ticker") {
    scenes.Add("strip", [](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<ui::Canvas>();
      GameObject& strip = canvas.CreateChild("Strip");
      strip.AddComponent<ui::RectTransform>().sizeDelta = {300.f, 60.f};
      auto& ticker = strip.AddComponent<Ticker>();
      ticker.speed = 90.f;
      for (const char* name : {"Line", "Echo"}) {
        GameObject& o = strip.CreateChild(name);
        o.AddComponent<ui::RectTransform>();
        auto& text = o.AddComponent<ui::Text>();
        (name == std::string_view("Line") ? ticker.text : ticker.echo) = &text;
      }
      // Only the first text gets words and a colour; the echo has to take over both.
      ticker.text->text = "GO GO GO ";
      ticker.text->color = {255, 224, 0, 255};
    });
  }
  const ui::RectTransform& Rect(std::string_view path) const {
    return *Object(path).GetComponent<ui::RectTransform>();
  }
};

TEST_F(TickerTest, RunsLeftWithItsEchoBehindAndStartsOverAfterOneWidth) {
  Start("strip");
  const float width = ui::LayOutLine("GO GO GO ", 28.f).lines.front().width;  // default size
  const ui::Text& echo = *Object("Canvas/Strip/Echo").GetComponent<ui::Text>();
  float run = 0.f;
  bool wrapped = false;
  // At thirty frames a second this is five seconds, or 450 units at speed 90.
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    const float before = run;
    run = -Rect("Canvas/Strip/Line").anchoredPosition.x;
    SCOPED_TRACE(frame);
    ASSERT_GE(run, 0.f);
    ASSERT_LT(run, width);
    // The offset grows within a lap, so a value below the previous frame's marks a new one.
    if (run < before) wrapped = true;
    // The echo stands one width behind, with the same words in the same colour.
    EXPECT_NEAR(Rect("Canvas/Strip/Echo").anchoredPosition.x, width - run, 1e-3f);
    EXPECT_EQ(echo.text, "GO GO GO ");
    EXPECT_EQ(echo.color, (Color{255, 224, 0, 255}));
    // Each a single line: its box holds its whole width.
    EXPECT_GE(Rect("Canvas/Strip/Line").sizeDelta.x, width);
  }
  EXPECT_TRUE(wrapped) << "150 frames at 90 units a second run past one width";
}

}  // namespace
}  // namespace tdk::test
