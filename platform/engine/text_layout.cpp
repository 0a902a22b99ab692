#include "platform/engine/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/font_metrics.h"
#include "platform/engine/utf8.h"

namespace tdk::ui {

namespace {

constexpr char32_t kEllipsis = U'\u2026';
// Measures are sums of floats: a hair's excess is rounding, not overflow.
constexpr float kSlack = 0.01f;

struct Wrapped {
  std::vector<TextLine> lines;
  bool brokeWord = false;
};

float Width(std::u32string_view codes, float k, font::Face face) {
  float w = 0.f;
  for (const char32_t c : codes) w += font::Advance(c, face);
  return w * k;
}

// Breaks at the last space before the line grows wider than `limit`; a word wider than a whole
// line is broken where it reaches the edge.
Wrapped Wrap(const std::u32string& text, float k, float limit, font::Face face) {
  Wrapped out;
  std::size_t begin = 0;
  float width = 0.f;
  std::size_t space = std::u32string::npos;  // last space on the line
  float beforeSpace = 0.f;
  const auto push = [&](std::size_t from, std::size_t to, float w) {
    out.lines.push_back({text.substr(from, to - from), w});
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      push(begin, i, width);
      begin = i + 1, width = 0.f, space = std::u32string::npos;
      continue;
    }
    const float advance = font::Advance(c, face) * k;
    if (c != U' ' && width + advance > limit + kSlack && i > begin) {
      if (space != std::u32string::npos) {
        // What followed the last space opens the next line.
        push(begin, space, beforeSpace);
        width -= beforeSpace + font::Advance(U' ', face) * k;
        begin = space + 1;
      } else {
        out.brokeWord = true;
        push(begin, i, width);
        begin = i, width = 0.f;
      }
      space = std::u32string::npos;
    }
    if (c == U' ') space = i, beforeSpace = width;
    width += advance;
  }
  push(begin, text.size(), width);
  // A single character wider than the box is a word that does not fit either.
  for (const TextLine& line : out.lines)
    if (line.width > limit + kSlack && line.codes.find_first_not_of(U' ') != std::u32string::npos)
      out.brokeWord = true;
  return out;
}

TextLayout At(const std::u32string& codes, float pixelSize, float width, font::Face face) {
  const float k = pixelSize / static_cast<float>(font::kPixelSize);
  Wrapped wrapped = Wrap(codes, k, width, face);
  TextLayout layout;
  layout.face = face;
  layout.pixelSize = pixelSize;
  layout.lineHeight = font::LineHeight(face) * k;
  layout.ascender = font::Ascender(face) * k;
  layout.lines = std::move(wrapped.lines);
  layout.fits = !wrapped.brokeWord;
  return layout;
}

bool TallerThan(const TextLayout& layout, float height) {
  return layout.lineHeight * static_cast<float>(layout.lines.size()) > height + kSlack;
}

// Keeps the lines the box has room for (one at least); the last that stays ends in "…",
// shortened until it fits the width.
void Cut(TextLayout& layout, float width, float height) {
  const auto room = static_cast<std::size_t>(
      std::max(1.f, std::floor((height + kSlack) / std::max(layout.lineHeight, 1e-6f))));
  if (layout.lines.size() <= room) return;
  layout.lines.resize(room);
  layout.fits = false;
  TextLine& last = layout.lines.back();
  const float k = layout.pixelSize / static_cast<float>(font::kPixelSize);
  const float ellipsis = font::Advance(kEllipsis, layout.face) * k;
  while (!last.codes.empty() &&
         (last.width + ellipsis > width + kSlack || last.codes.back() == U' ')) {
    last.width -= font::Advance(last.codes.back(), layout.face) * k;
    last.codes.pop_back();
  }
  last.codes.push_back(kEllipsis);
  last.width = std::max(0.f, last.width) + ellipsis;
}

}  // namespace

font::Face FaceOf(const Text& text) {
  const GameObject* parent = text.Attached() ? text.gameObject().Parent() : nullptr;
  const bool label = parent != nullptr && parent->GetComponent<Button>() != nullptr;
  return label || text.fontSize >= kTitleSize ? font::Face::Title : font::Face::Text;
}

TextLayout LayOutText(const Text& text, float width, float height, float scale) {
  const std::u32string codes = DecodeUtf8(text.text);
  const font::Face face = FaceOf(text);
  int size = text.fontSize;
  if (text.resizeTextForBestFit) {
    // The largest size that fits, by halving the range: a text fits at every size below one
    // it fits at, and any range, however wide it was set, takes a few tries.
    const auto fits = [&](int s) {
      const TextLayout tried = At(codes, static_cast<float>(s) * scale, width, face);
      return tried.fits && !TallerThan(tried, height);
    };
    int lo = std::max(1, std::min(text.resizeTextMinSize, text.resizeTextMaxSize));
    int hi = std::max(lo, text.resizeTextMaxSize);
    while (lo < hi) {
      const int mid = lo + (hi - lo + 1) / 2;
      if (fits(mid))
        lo = mid;
      else
        hi = mid - 1;
    }
    size = lo;
  }
  TextLayout layout = At(codes, static_cast<float>(std::max(size, 0)) * scale, width, face);
  if (TallerThan(layout, height)) {
    layout.fits = false;
    Cut(layout, width, height);
  }
  return layout;
}

std::optional<TextLayout> LayOutOnScreen(const Text& text, const Screen& screen) {
  const Canvas* canvas = CanvasOf(text.gameObject());
  const std::optional<Rect> rect = ScreenRect(text.gameObject(), screen);
  if (canvas == nullptr || !rect) return std::nullopt;
  return LayOutText(text, rect->width, rect->height, canvas->Scale(screen.width, screen.height));
}

float BlockTop(const TextLayout& layout, const Rect& box, TextAnchor anchor) {
  const int row = static_cast<int>(anchor) / 3;  // upper, middle, lower
  const float block = layout.lineHeight * static_cast<float>(layout.lines.size());
  return row == 0 ? box.Top() : row == 1 ? (box.y + box.Top() + block) * 0.5f : box.y + block;
}

float LineLeft(const TextLayout& layout, std::size_t i, const Rect& box, TextAnchor anchor) {
  const int column = static_cast<int>(anchor) % 3;  // left, centre, right
  const float width = layout.lines[i].width;
  return column == 0   ? box.x
         : column == 1 ? (box.x + box.Right() - width) * 0.5f
                       : box.Right() - width;
}

TextLayout LayOutLine(std::string_view text, float pixelSize) {
  const float k = pixelSize / static_cast<float>(font::kPixelSize);
  std::u32string codes = DecodeUtf8(text);
  const float width = Width(codes, k, font::Face::Text);
  TextLayout layout;
  layout.pixelSize = pixelSize;
  layout.lineHeight = font::LineHeight() * k;
  layout.ascender = font::Ascender() * k;
  layout.lines.push_back({std::move(codes), width});
  return layout;
}

}  // namespace tdk::ui
