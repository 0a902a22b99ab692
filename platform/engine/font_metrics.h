#pragma once
// The interface font's measures, taken from the font file at build time: the engine lays
// text out with them and the window draws glyphs where they say, so a headless run and the
// window agree to the pixel on where every line breaks.

#include <span>
#include <string_view>

namespace tdk::font {

/// Glyph height the measures are taken at; a text of size s scales them by s / kPixelSize.
inline constexpr int kPixelSize = 48;

/// The interface's two faces: running text, and titles and button labels.
enum class Face { Text, Title };

/// One code point the font has a glyph for, and how far the pen moves after it.
struct GlyphAdvance {
  char32_t code;  ///< Unicode code point
  float advance;  ///< pixels at kPixelSize
};

/// The font file a face is drawn with (the text face's when the title face's was missing).
std::string_view File(Face face = Face::Text);
/// Every code point the face has a glyph for, ascending.
std::span<const GlyphAdvance> Glyphs(Face face = Face::Text);
/// Baseline to baseline, pixels at kPixelSize.
float LineHeight(Face face = Face::Text);
/// Top of a line down to its baseline, pixels at kPixelSize.
float Ascender(Face face = Face::Text);

/// True when `c` has a glyph of its own in the face.
bool Has(char32_t c, Face face = Face::Text);
/// Pen movement after `c`, pixels at kPixelSize; a missing glyph measures as the replacement
/// mark, or '?' where the face lacks that too (the glyph the atlas draws instead).
float Advance(char32_t c, Face face = Face::Text);

}  // namespace tdk::font
