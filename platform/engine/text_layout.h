#pragma once
// Where the lines of an interface text break, at which size it is drawn and whether it shows
// whole: decided here once, from the font's measures, for drawing and for every check alike.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/font_metrics.h"
#include "platform/engine/ui.h"

namespace tdk::ui {

/// One drawn line: its code points and its width in pixels.
struct TextLine {
  std::u32string codes;  ///< what the line shows, "…" included where the text was cut
  float width = 0.f;     ///< pixels at the laid-out size
};

/// A text laid out in its box.
struct TextLayout {
  font::Face face = font::Face::Text;  ///< the face it is set in
  float pixelSize = 0.f;               ///< glyph height drawn at, pixels
  float lineHeight = 0.f;              ///< baseline to baseline, pixels
  float ascender = 0.f;                ///< top of a line down to its baseline, pixels
  std::vector<TextLine> lines;         ///< top to bottom
  bool fits = true;  ///< every word shows whole inside the box (no word broken, nothing cut)
};

/// Where the laid-out lines stand in `box` as `anchor` places them: the top of the first line
/// and, for line `i`, its left end. What the window draws and what a check measures.
float BlockTop(const TextLayout& layout, const Rect& box, TextAnchor anchor);
float LineLeft(const TextLayout& layout, std::size_t i, const Rect& box, TextAnchor anchor);

/// Texts this large, and the labels of buttons, are set in the title face.
inline constexpr int kTitleSize = 40;
/// The face a text is set in.
font::Face FaceOf(const Text& text);

/// Lays `text` out in a box of `width` × `height` pixels at `scale` pixels per canvas unit:
/// best fit first when the text asks for it, then wrapping at spaces, then words broken where
/// one is wider than the box, and the lines past the box's height cut, the last ending in "…".
TextLayout LayOutText(const Text& text, float width, float height, float scale);
/// How `text` is laid out in its rectangle on `screen`; nullopt when it lies on no canvas.
std::optional<TextLayout> LayOutOnScreen(const Text& text, const Screen& screen);

/// One line, never wrapped, at `pixelSize` pixels (an entry field's text).
TextLayout LayOutLine(std::string_view text, float pixelSize);

}  // namespace tdk::ui
