#include "menu/Ticker.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/text_layout.h"

namespace tdk {

void Ticker::Bind(Binder<Ticker>& b) {
  b.Field("text", &Ticker::text)
      .Field("echo", &Ticker::echo)
      .Field("speed", &Ticker::speed)
      .Field("offset", &Ticker::offset);
}

namespace {
// A little room past the line's end, so rounding at the screen's scale never wraps it.
constexpr float kSlack = 8.f;

// Sets a text as one line from `left` canvas units of its strip's left edge.
void PlaceLine(ui::Text& t, float left, float width) {
  if (auto* rect = t.gameObject().GetComponent<ui::RectTransform>()) {
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {0.f, 1.f};
    rect->pivot = {0.f, 0.5f};
    rect->anchoredPosition = {left, 0.f};
    rect->sizeDelta = {width + kSlack, 0.f};
  }
}
}  // namespace

void Ticker::Update() {
  ui::Text* line = text.get();
  ui::Text* after = echo.get();
  if (line == nullptr || after == nullptr) return;
  after->text = line->text;
  after->color = line->color;
  after->fontSize = line->fontSize;
  const ui::TextLayout layout = ui::LayOutLine(line->text, static_cast<float>(line->fontSize));
  const float width = layout.lines.empty() ? 0.f : layout.lines.front().width;
  if (width <= 0.f) return;
  offset = std::fmod(offset + (speed * engine().time().deltaTime()), width);
  PlaceLine(*line, -offset, width);
  PlaceLine(*after, width - offset, width);
}

}  // namespace tdk
