#pragma once
// The interface font's measures, taken from the font file at build time: the engine lays
// text out with them and the window draws glyphs where they say, so a headless run and the
// window agree to the pixel on where every line breaks.

#include <span>
#include <string_view>

namespace tdk::font {

/// Glyph height the measures are taken at; a text of size s scales them by s / kPixelSize.
inline constexpr int kPixelSize = 48;

/// One code point the font has a glyph for, and how far the pen moves after it.
struct GlyphAdvance {
  char32_t code;  ///< Unicode code point
  float advance;  ///< pixels at kPixelSize
};

/// The font file the interface is drawn with.
std::string_view File();
/// Every code point with a glyph, ascending.
std::span<const GlyphAdvance> Glyphs();
/// Baseline to baseline, pixels at kPixelSize.
float LineHeight();
/// Top of a line down to its baseline, pixels at kPixelSize.
float Ascender();

/// True when `c` has a glyph of its own.
bool Has(char32_t c);
/// Pen movement after `c`, pixels at kPixelSize; a missing glyph measures as the replacement mark.
float Advance(char32_t c);

}  // namespace tdk::font
