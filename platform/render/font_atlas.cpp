#include "platform/render/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace tdk::render {

namespace {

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

FontAtlas::FontAtlas(const std::string& path, font::Face face) {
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
  for (const font::GlyphAdvance& covered : font::Glyphs(face)) {
    const char32_t c = covered.code;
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
