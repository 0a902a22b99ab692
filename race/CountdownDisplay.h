#pragma once
// The countdown as a player sees it: one large figure at a time, 3, 2, 1 and then the go
// word, each growing and fading over its share of the countdown.

#include <string>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class CountdownDisplay : public Behaviour<CountdownDisplay> {
 public:
  static constexpr std::string_view kTypeName = "CountdownDisplay";
  static void Bind(Binder<CountdownDisplay>& b);

  Ref<ui::Text> figure;       ///< the one figure on show
  Ref<ui::Text> shadow;       ///< drawn under it, offset, so it reads over a bright sky
  float seconds = 4.2f;       ///< how long the countdown shows, split evenly between the four
  int startSize = 150;        ///< font size a figure appears at
  int endSize = 260;          ///< and grows to
  std::string goKey = "GO!";  ///< the language tables' word shown last
  float elapsed = 0.f;        ///< since the countdown was shown

  /// The step on show `at` seconds in: 0 for "3" … 3 for the go word.
  int StepAt(float at) const;

  void OnEnable() override;
  void Update() override;

 private:
  void Show();
};

}  // namespace tdk
