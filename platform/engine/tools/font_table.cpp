// Build-time tool: writes the interface faces' advances and line metrics as a C++ table, so
// the engine measures text exactly as the window draws it without loading FreeType itself.
//   font_table OUT.cpp TEXT_FONT TITLE_FONT
// A title face that cannot be read is stood in for by the text face, as the window does.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>
#include <utility>

namespace {

// The pixel size the table is measured at; the engine's header declares the same.
constexpr int kPixelSize = 48;

// English, Turkish, German, Spanish and Portuguese, the signs a price or a score uses, and
// the rest of the Latin letters so a typed name keeps its accents.
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0x24F},    {0x2010, 0x2027}, {0x2030, 0x203A},
    {0x20AC, 0x20AC}, {0x2122, 0x2122}, {0x2190, 0x2193}, {0xFFFD, 0xFFFD}};

struct Face {
  FT_Face face = nullptr;
  std::string path;
};

bool Open(FT_Library library, const char* path, Face& out) {
  if (FT_New_Face(library, path, 0, &out.face) != 0) return false;
  FT_Set_Pixel_Sizes(out.face, 0, kPixelSize);
  out.path = path;
  return true;
}

void Write(std::FILE* out, const char* name, const Face& f) {
  std::fprintf(out, "// %s\nconstexpr GlyphAdvance k%s[] = {\n", f.path.c_str(), name);
  for (const auto& [first, last] : kRanges) {
    for (char32_t c = first; c <= last; ++c) {
      const FT_UInt index = FT_Get_Char_Index(f.face, c);
      // The same load the atlas rasterises with, so hinting moves both alike.
      if (index == 0 || FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT) != 0) continue;
      std::fprintf(out, "    {0x%X, %.6ff},\n", static_cast<unsigned>(c),
                   static_cast<double>(f.face->glyph->advance.x) / 64.0);
    }
  }
  std::fprintf(out, "};\nconstexpr FaceMeasures k%sFace{\"%s\", %.6ff, %.6ff, k%s};\n\n", name,
               f.path.c_str(), static_cast<double>(f.face->size->metrics.height) / 64.0,
               static_cast<double>(f.face->size->metrics.ascender) / 64.0, name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: font_table OUT.cpp TEXT_FONT TITLE_FONT\n");
    return 2;
  }
  FT_Library library = nullptr;
  Face text, title;
  if (FT_Init_FreeType(&library) != 0 || !Open(library, argv[2], text)) {
    std::fprintf(stderr, "font_table: cannot read %s\n", argv[2]);
    if (library != nullptr) FT_Done_FreeType(library);
    return 1;
  }
  if (!Open(library, argv[3], title)) Open(library, argv[2], title);
  std::FILE* out = std::fopen(argv[1], "w");
  bool written = out != nullptr;
  if (written) {
    std::fprintf(out, "// Written by font_table at build time.\n");
    std::fprintf(out, "#include \"platform/engine/font_metrics.h\"\n\nnamespace tdk::font {\n\n");
    std::fprintf(out, "namespace {\n\n");
    std::fprintf(out,
                 "struct FaceMeasures {\n  std::string_view file;\n  float lineHeight;\n"
                 "  float ascender;\n  std::span<const GlyphAdvance> glyphs;\n};\n\n");
    Write(out, "Text", text);
    Write(out, "Title", title);
    std::fprintf(out,
                 "const FaceMeasures& Of(Face f) { return f == Face::Title ? kTitleFace : "
                 "kTextFace; }\n\n}  // namespace\n\n");
    std::fprintf(out, "std::string_view File(Face f) { return Of(f).file; }\n");
    std::fprintf(out, "float LineHeight(Face f) { return Of(f).lineHeight; }\n");
    std::fprintf(out, "float Ascender(Face f) { return Of(f).ascender; }\n");
    std::fprintf(out, "std::span<const GlyphAdvance> Glyphs(Face f) { return Of(f).glyphs; }\n");
    std::fprintf(out, "\n}  // namespace tdk::font\n");
    written = std::fclose(out) == 0;
  } else {
    std::fprintf(stderr, "font_table: cannot write %s\n", argv[1]);
  }
  FT_Done_Face(text.face);
  FT_Done_Face(title.face);
  FT_Done_FreeType(library);
  return written ? 0 : 1;
}
