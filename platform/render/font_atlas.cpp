#include "platform/render/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tdk::render {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07u, least = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k <= static_cast<std::size_t>(extra); ++k) {
      if (i + k >= text.size()) break;
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) break;
      c = (c << 6) | (next & 0x3Fu);
    }
    // A broken sequence stands as one replacement; the byte that broke it starts afresh.
    if (k <= static_cast<std::size_t>(extra) || c < least || c > 0x10FFFF ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
      i += std::max<std::size_t>(1, k);
      continue;
    }
    out.push_back(c);
    i += k;
  }
  return out;
}

namespace {

// English, Turkish, German, Spanish and Portuguese, the signs a price or a score uses, and
// the rest of the Latin letters so a typed name keeps its accents.
constexpr std::pair<char32_t, char32_t> kRanges[] = {{0x20, 0x7E},
                                                     {0xA0, 0x24F},
                                                     {0x2010, 0x2027},
                                                     {0x2030, 0x203A},
                                                     {0x20AC, 0x20AC},
                                                     {0x2122, 0x2122},
                                                     {kReplacement, kReplacement}};

constexpr int kPadding = 2;  // keeps neighbours apart when the atlas is sampled smaller

struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeTypeFace() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

}  // namespace

FontAtlas::FontAtlas(const std::string& path) {
  FreeTypeFace ft;
  if (FT_Init_FreeType(&ft.library) != 0) throw std::runtime_error("FreeType did not start");
  if (FT_New_Face(ft.library, path.c_str(), 0, &ft.face) != 0)
    throw std::runtime_error("Cannot read the font " + path);
  FT_Set_Pixel_Sizes(ft.face, 0, kPixelSize);
  lineHeight_ = static_cast<float>(ft.face->size->metrics.height) / 64.f;
  ascender_ = static_cast<float>(ft.face->size->metrics.ascender) / 64.f;

  struct Bitmap {
    char32_t code;
    Glyph glyph;
    std::vector<std::uint8_t> coverage;
  };
  std::vector<Bitmap> bitmaps;
  for (const auto& [first, last] : kRanges) {
    for (char32_t c = first; c <= last; ++c) {
      const FT_UInt index = FT_Get_Char_Index(ft.face, c);
      if (index == 0 || FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot slot = ft.face->glyph;
      Bitmap b{c, {}, {}};
      b.glyph.width = static_cast<int>(slot->bitmap.width);
      b.glyph.height = static_cast<int>(slot->bitmap.rows);
      b.glyph.left = slot->bitmap_left;
      b.glyph.top = slot->bitmap_top;
      b.glyph.advance = static_cast<float>(slot->advance.x) / 64.f;
      b.coverage.resize(static_cast<std::size_t>(b.glyph.width * b.glyph.height));
      for (int row = 0; row < b.glyph.height; ++row) {
        const unsigned char* src = slot->bitmap.buffer + row * slot->bitmap.pitch;
        std::copy(src, src + b.glyph.width, b.coverage.begin() + row * b.glyph.width);
      }
      bitmaps.push_back(std::move(b));
    }
  }

  // Shelves, tallest first, so rows waste little height.
  std::vector<Bitmap*> order;
  for (Bitmap& b : bitmaps) order.push_back(&b);
  std::stable_sort(order.begin(), order.end(), [](const Bitmap* a, const Bitmap* b) {
    return a->glyph.height > b->glyph.height;
  });
  int x = kPadding, y = kPadding, shelf = 0;
  for (Bitmap* b : order) {
    if (x + b->glyph.width + kPadding > width_) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    b->glyph.x = x;
    b->glyph.y = y;
    x += b->glyph.width + kPadding;
    shelf = std::max(shelf, b->glyph.height);
  }
  height_ = y + shelf + kPadding;
  pixels_.assign(static_cast<std::size_t>(width_ * height_), 0);
  for (const Bitmap& b : bitmaps) {
    for (int row = 0; row < b.glyph.height; ++row) {
      std::copy_n(b.coverage.begin() + row * b.glyph.width, b.glyph.width,
                  pixels_.begin() + (b.glyph.y + row) * width_ + b.glyph.x);
    }
    glyphs_.emplace(b.code, b.glyph);
  }
  auto it = glyphs_.find(kReplacement);
  if (it == glyphs_.end()) it = glyphs_.find(U'?');
  if (it == glyphs_.end()) throw std::runtime_error("The font " + path + " has no '?'");
  fallback_ = &it->second;
}

const Glyph& FontAtlas::Find(char32_t c) const {
  const auto it = glyphs_.find(c);
  return it == glyphs_.end() ? *fallback_ : it->second;
}

}  // namespace tdk::render
