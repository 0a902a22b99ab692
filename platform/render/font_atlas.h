#pragma once
// A font's glyphs for every character the game's languages need, rasterised once at start-up
// into one single-channel picture, so a whole canvas of text draws from one texture.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/font_metrics.h"
#include "platform/engine/utf8.h"

namespace tdk::render {

/// One glyph, in atlas pixels at the atlas's pixel size.
struct Glyph {
  int x = 0, y = 0;           ///< top-left corner in the atlas
  int width = 0, height = 0;  ///< bitmap size (0 for blanks)
  int left = 0;               ///< pen to the bitmap's left edge
  int top = 0;                ///< baseline up to the bitmap's top edge
  float advance = 0.f;        ///< pen movement after the glyph
};

class FontAtlas {
 public:
  /// Glyph height the atlas is rasterised at; drawing scales from it.
  static constexpr int kPixelSize = font::kPixelSize;

  /// Rasterises, from the font at `path`, the characters `face` covers (the text face: every
  /// character the game's languages need); throws std::runtime_error when it cannot be read.
  explicit FontAtlas(const std::string& path = std::string(font::File()),
                     font::Face face = font::Face::Text);

  /// The glyph of `c`, or the replacement glyph when the font has none.
  const Glyph& Find(char32_t c) const;
  /// True when `c` has a glyph of its own.
  bool Has(char32_t c) const { return glyphs_.count(c) != 0; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Coverage, one byte a pixel, rows top to bottom.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  /// Baseline to baseline, atlas pixels.
  float LineHeight() const { return lineHeight_; }
  /// Baseline down from the top of a line.
  float Ascender() const { return ascender_; }

 private:
  std::unordered_map<char32_t, Glyph> glyphs_;
  const Glyph* fallback_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  int width_ = 1024;
  int height_ = 0;
  float lineHeight_ = 0.f;
  float ascender_ = 0.f;
};

}  // namespace tdk::render
