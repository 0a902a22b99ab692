/*
 * Measures glyphs by binary search in a face's table, which must stay in ascending code order or
 * glyphs it holds would be missed.
 */
#include "platform/engine/font_metrics.h"

#include <algorithm>

#include "platform/engine/utf8.h"

namespace tdk::font {

namespace {

const GlyphAdvance* Lookup(char32_t c, Face face) {
  const std::span<const GlyphAdvance> glyphs = Glyphs(face);
  const auto it =
      std::lower_bound(glyphs.begin(), glyphs.end(), c,
                       [](const GlyphAdvance& g, char32_t code) { return g.code < code; });
  return it != glyphs.end() && it->code == c ? &*it : nullptr;
}

}  // namespace

bool Has(char32_t c, Face face) { return Lookup(c, face) != nullptr; }

float Advance(char32_t c, Face face) {
  if (const GlyphAdvance* g = Lookup(c, face)) return g->advance;
  if (const GlyphAdvance* g = Lookup(kReplacement, face)) return g->advance;
  const GlyphAdvance* question = Lookup(U'?', face);
  return question != nullptr ? question->advance : 0.f;
}

}  // namespace tdk::font
