#include "platform/render/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tdk::render {

namespace {

constexpr int kPadding = 2;  // keeps neighbours apart when the atlas is sampled smaller

// Closes the face before the library that owns it. Null members are skipped, so a constructor that
// throws halfway still releases what it had opened.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~FreeTypeFace() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

// The name table lists one icon a line as `"name": hex,`.
std::unordered_map<std::string, char32_t> ReadIconNames(const std::string& path) {
  std::unordered_map<std::string, char32_t> codes;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t open = line.find('"');
    // For `"home": e88a,` the name lies between the quotes and the number starts three characters
    // past close, after the quote, colon and space.
    const std::size_t close = line.find("\": ", open + 1);
    if (open == std::string::npos || close == std::string::npos) continue;
    try {
      // Parsing stops at the first character that is not a hex digit, so the trailing comma does
      // no harm; no digits at all throws and skips the line.
      const unsigned long code = std::stoul(line.substr(close + 3), nullptr, 16);
      if (code > 0 && code <= 0x10FFFF)
        codes.emplace(line.substr(open + 1, close - open - 1), static_cast<char32_t>(code));
    } catch (const std::exception&) {
      // Not a name and a number: some other line of the table.
    }
  }
  return codes;
}

}  // namespace

struct FontAtlas::IconFace : FreeTypeFace {};

// Defined here, where IconFace is complete, because unique_ptr must see the whole type to delete
// it.
FontAtlas::~FontAtlas() = default;

FontAtlas::FontAtlas(const std::string& path, font::Face face, const std::string& iconFont,
                     const std::string& iconNames) {
  FreeTypeFace ft;
  if (FT_Init_FreeType(&ft.library) != 0) throw std::runtime_error("FreeType did not start");
  if (FT_New_Face(ft.library, path.c_str(), 0, &ft.face) != 0)
    throw std::runtime_error("Cannot read the font " + path);
  FT_Set_Pixel_Sizes(ft.face, 0, kPixelSize);
  // FreeType gives these metrics in 64ths of a pixel, so 1216 means 19 pixels.
  lineHeight_ = static_cast<float>(ft.face->size->metrics.height) / 64.f;
  ascender_ = static_cast<float>(ft.face->size->metrics.ascender) / 64.f;

  // Holds a copy of the coverage, since FreeType reuses the face's one glyph slot at the next
  // load.
  struct Bitmap {
    char32_t code;
    Glyph glyph;
    std::vector<std::uint8_t> coverage;
  };
  std::vector<Bitmap> bitmaps;
  for (const font::GlyphAdvance& covered : font::Glyphs(face)) {
    const char32_t c = covered.code;
    const FT_UInt index = FT_Get_Char_Index(ft.face, c);
    // Index 0 means the font lacks the character; leaving it out makes Find return the fallback.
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
  // Pointers are taken only once bitmaps has stopped growing, as a reallocation would leave them
  // dangling.
  for (Bitmap& b : bitmaps) order.push_back(&b);
  std::stable_sort(order.begin(), order.end(), [](const Bitmap* a, const Bitmap* b) {
    return a->glyph.height > b->glyph.height;
  });
  int x = kPadding, y = kPadding, shelf = 0;
  for (Bitmap* b : order) {
    // At width 1024 a glyph 30 wide still fits at x 992 (992 + 30 + 2 = 1024); at 993 it starts a
    // new shelf.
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
  // Kept only if both library and face open; otherwise iconFace_ stays null and the atlas works
  // without icons.
  auto icons = std::make_unique<IconFace>();
  if (!iconFont.empty() && FT_Init_FreeType(&icons->library) == 0 &&
      FT_New_Face(icons->library, iconFont.c_str(), 0, &icons->face) == 0) {
    FT_Set_Pixel_Sizes(icons->face, 0, kIconPixelSize);
    iconCodes_ = ReadIconNames(iconNames);
    iconFace_ = std::move(icons);
  }
  // Room for the icons below the text, only when there is an icon font to fill it.
  iconShelf_ = y + shelf + kPadding;
  // With cells of 64 + 2 pixels, 1022 / 66 gives 15 icons a row, and 96 icons round up to 7 rows,
  // 462 pixels high.
  const int iconsPerRow = (width_ - kPadding) / (kIconPixelSize + kPadding);
  const int iconRows = iconFace_ ? (kIconRoom + iconsPerRow - 1) / iconsPerRow : 0;
  height_ = iconShelf_ + iconRows * (kIconPixelSize + kPadding);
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
  // Stays valid because unordered_map does not move its elements and glyphs_ is not changed after
  // this.
  fallback_ = &it->second;
}

const Glyph* FontAtlas::Icon(std::string_view name) {
  const std::string key(name);
  if (const auto it = icons_.find(key); it != icons_.end()) return &it->second;
  const auto code = iconCodes_.find(key);
  if (!iconFace_ || code == iconCodes_.end() || static_cast<int>(icons_.size()) >= kIconRoom)
    return nullptr;
  FT_Face face = iconFace_->face;
  const FT_UInt index = FT_Get_Char_Index(face, code->second);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return nullptr;
  const FT_GlyphSlot slot = face->glyph;
  // Each icon has a cell of its own in the room below the text, one after another.
  const int cell = kIconPixelSize + kPadding;
  const int perRow = (width_ - kPadding) / cell;
  // The count of icons already stored picks the next cell: with 15 a row, n = 16 lands in column 1
  // of row 1. A failed load returns earlier and uses up no cell.
  const int n = static_cast<int>(icons_.size());
  Glyph g;
  g.x = kPadding + (n % perRow) * cell;
  g.y = iconShelf_ + (n / perRow) * cell;
  // Cuts an oversized bitmap to its cell so it cannot overwrite a neighbour.
  g.width = std::min(static_cast<int>(slot->bitmap.width), kIconPixelSize);
  g.height = std::min(static_cast<int>(slot->bitmap.rows), kIconPixelSize);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.advance = static_cast<float>(slot->advance.x) / 64.f;
  for (int row = 0; row < g.height; ++row) {
    const unsigned char* src = slot->bitmap.buffer + row * slot->bitmap.pitch;
    std::copy(src, src + g.width, pixels_.begin() + (g.y + row) * width_ + g.x);
  }
  ++version_;
  return &icons_.emplace(key, g).first->second;
}

const Glyph& FontAtlas::Find(char32_t c) const {
  const auto it = glyphs_.find(c);
  return it == glyphs_.end() ? *fallback_ : it->second;
}

}  // namespace tdk::render
