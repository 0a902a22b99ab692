/*
 * Draws the countdown from elapsed time alone. Enabling the object resets the clock and draws at
 * once, so a reused panel starts again at "3"; each frame then adds its delta time and redraws.
 * Text, size and opacity all derive from the elapsed time, and the shadow copies the figure.
 */
#include "race/CountdownDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/sdk/localized_text.h"

namespace tdk {

namespace {
constexpr int kSteps = 4;  // 3, 2, 1, go
}

void CountdownDisplay::Bind(Binder<CountdownDisplay>& b) {
  b.Field("figure", &CountdownDisplay::figure)
      .Field("shadow", &CountdownDisplay::shadow)
      .Field("seconds", &CountdownDisplay::seconds)
      .Field("startSize", &CountdownDisplay::startSize)
      .Field("endSize", &CountdownDisplay::endSize)
      .Field("goKey", &CountdownDisplay::goKey)
      .Field("elapsed", &CountdownDisplay::elapsed)
      .Method("StepAt", &CountdownDisplay::StepAt);
}

int CountdownDisplay::StepAt(float at) const {
  const float share = seconds / static_cast<float>(kSteps);
  // A zero or negative duration goes straight to the go word and keeps the division below from
  // dividing by zero.
  if (share <= 0.f) return kSteps - 1;
  // With 4.2 seconds a share is 1.05, so 2.5 seconds gives step 2, shown as "1". The clamp holds
  // the go word once time has run out.
  return std::clamp(static_cast<int>(std::floor(at / share)), 0, kSteps - 1);
}

void CountdownDisplay::OnEnable() {
  elapsed = 0.f;
  Show();
}

void CountdownDisplay::Update() {
  elapsed += engine().time().deltaTime();
  Show();
}

void CountdownDisplay::Show() {
  ui::Text* text = figure.get();
  if (text == nullptr) return;
  const int step = StepAt(elapsed);
  if (step < kSteps - 1) {
    text->text = std::to_string(kSteps - 1 - step);
  } else {
    text->text = Translated(engine(), goKey);
  }
  // How far into its share the figure is: it grows and fades as it goes.
  const float share = seconds / static_cast<float>(kSteps);
  const float t =
      share > 0.f ? std::clamp(elapsed / share - static_cast<float>(step), 0.f, 1.f) : 1.f;
  text->fontSize = startSize + static_cast<int>(static_cast<float>(endSize - startSize) * t);
  // The cube keeps a figure bright for most of its share: 0.9 at the halfway point, 0.2 at the
  // end, where alpha is 51.
  const float fade = 1.f - 0.8f * t * t * t;
  text->color.a = static_cast<std::uint8_t>(255.f * fade);
  if (ui::Text* under = shadow.get()) {
    under->text = text->text;
    under->fontSize = text->fontSize;
    under->color.a = static_cast<std::uint8_t>(160.f * fade);
  }
}

}  // namespace tdk
