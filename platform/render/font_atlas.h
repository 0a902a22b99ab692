#pragma once
// A font's glyphs for every character the game's languages need, rasterised once at start-up
// into one single-channel picture, so a whole canvas of text draws from one texture.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/font_metrics.h"
#include "platform/engine/utf8.h"

namespace tdk::render {

/// The icon font, and the table of its icons' names, from Debian's Material Design icons.
inline constexpr std::string_view kIconFont =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
inline constexpr std::string_view kIconNames =
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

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

  /// Icon height in the atlas; icons are drawn larger than text, so they get more pixels.
  static constexpr int kIconPixelSize = 64;
  /// Icons the atlas keeps room for; an icon past them is not drawn.
  static constexpr int kIconRoom = 96;

  /// Rasterises, from the font at `path`, the characters `face` covers (the text face: every
  /// character the game's languages need); throws std::runtime_error when it cannot be read.
  /// Icons come from `iconFont`, named as `iconNames` lists them; without either (an empty
  /// path: a face that draws no icons), none is found and no room is kept for them.
  explicit FontAtlas(const std::string& path = std::string(font::File()),
                     font::Face face = font::Face::Text,
                     const std::string& iconFont = std::string(kIconFont),
                     const std::string& iconNames = std::string(kIconNames));
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// The glyph of `c`, or the replacement glyph when the font has none.
  const Glyph& Find(char32_t c) const;
  /// True when `c` has a glyph of its own.
  bool Has(char32_t c) const { return glyphs_.count(c) != 0; }
  /// The icon called `name` ("directions_car"), put into the atlas the first time it is
  /// asked for (which changes Pixels and the version); nullptr for a name the icon font lacks
  /// or once the room for icons is full. Its bitmap is at kIconPixelSize.
  const Glyph* Icon(std::string_view name);
  /// Grows each time an icon is added to the pixels, so a copy of them knows it is stale.
  int Version() const { return version_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Coverage, one byte a pixel, rows top to bottom.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  /// Baseline to baseline, atlas pixels.
  float LineHeight() const { return lineHeight_; }
  /// Baseline down from the top of a line.
  float Ascender() const { return ascender_; }

 private:
  struct IconFace;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<std::string, char32_t> iconCodes_;
  std::unordered_map<std::string, Glyph> icons_;
  std::unique_ptr<IconFace> iconFace_;
  int iconShelf_ = 0;  // first atlas row of the icons' room
  int version_ = 0;
  const Glyph* fallback_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  int width_ = 1024;
  int height_ = 0;
  float lineHeight_ = 0.f;
  float ascender_ = 0.f;
};

}  // namespace tdk::render
