#pragma once
// A line of words that runs sideways through a strip, as a ticker does: the text the screen
// writes, and an echo of it right behind, moved left together and put back by one text's
// width, so the line never ends.

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class Ticker : public Behaviour<Ticker> {
 public:
  static constexpr std::string_view kTypeName = "Ticker";
  static void Bind(Binder<Ticker>& b);

  Ref<ui::Text> text;  ///< what runs, as the screen wrote it
  Ref<ui::Text> echo;  ///< follows it with the same words and colour
  float speed = 60.f;  ///< canvas units a second, leftwards
  float offset = 0.f;  ///< how far the line has run, less than one text's width

  void Update() override;
};

}  // namespace tdk
