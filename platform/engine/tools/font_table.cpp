// Build-time tool: writes the interface font's advances and line metrics as a C++ table, so
// the engine measures text exactly as the window draws it without loading FreeType itself.
//   font_table FONT.ttf OUT.cpp

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <utility>

namespace {

// The pixel size the table is measured at; the engine's header declares the same.
constexpr int kPixelSize = 48;

// English, Turkish, German, Spanish and Portuguese, the signs a price or a score uses, and
// the rest of the Latin letters so a typed name keeps its accents.
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0x24F},    {0x2010, 0x2027}, {0x2030, 0x203A},
    {0x20AC, 0x20AC}, {0x2122, 0x2122}, {0xFFFD, 0xFFFD}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: font_table FONT.ttf OUT.cpp\n");
    return 2;
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
    std::fprintf(stderr, "font_table: cannot read %s\n", argv[1]);
    if (library != nullptr) FT_Done_FreeType(library);
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, kPixelSize);
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "font_table: cannot write %s\n", argv[2]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 1;
  }
  std::fprintf(out, "// Written by font_table from %s at build time.\n", argv[1]);
  std::fprintf(out, "#include \"platform/engine/font_metrics.h\"\n\nnamespace tdk::font {\n\n");
  std::fprintf(out, "std::string_view File() { return \"%s\"; }\n", argv[1]);
  std::fprintf(out, "float LineHeight() { return %.6ff; }\n",
               static_cast<double>(face->size->metrics.height) / 64.0);
  std::fprintf(out, "float Ascender() { return %.6ff; }\n\n",
               static_cast<double>(face->size->metrics.ascender) / 64.0);
  std::fprintf(out, "std::span<const GlyphAdvance> Glyphs() {\n");
  std::fprintf(out, "  static constexpr GlyphAdvance kTable[] = {\n");
  for (const auto& [first, last] : kRanges) {
    for (char32_t c = first; c <= last; ++c) {
      const FT_UInt index = FT_Get_Char_Index(face, c);
      // The same load the atlas rasterises with, so hinting moves both alike.
      if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
      std::fprintf(out, "      {0x%X, %.6ff},\n", static_cast<unsigned>(c),
                   static_cast<double>(face->glyph->advance.x) / 64.0);
    }
  }
  std::fprintf(out, "  };\n  return kTable;\n}\n\n}  // namespace tdk::font\n");
  const bool written = std::fclose(out) == 0;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return written ? 0 : 1;
}
