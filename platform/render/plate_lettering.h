#pragma once
// Licence plate lettering: each distinct plate text is set once into a small picture with the
// interface's font and laid over the white face of every plate that shows it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/font_atlas.h"
#include "platform/render/shader.h"

namespace tdk::render {

/// Plates are lettered in a narrow bold face, as real ones are.
inline constexpr std::string_view kPlateFont =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

/// Coverage of a plate's lettering, one byte a texel, rows top first.
struct PlatePicture {
  /// Texels across and down, in the ratio of the plate's face.
  static constexpr int kWidth = 256, kHeight = 62;
  /// Letters past this many are left off; more would not read on a plate.
  static constexpr std::size_t kMaxLetters = 16;
  std::vector<std::uint8_t> coverage;
};

/// `text` set on one line, centred, as tall as a plate's letters or narrower to fit the
/// width; invalid UTF-8 sets as replacement marks.
PlatePicture SetPlate(const FontAtlas& font, std::string_view text);

/// The world's fog, as the lettering fades into it with the rest of the scene.
struct Fog {
  Vec3 colour;
  float density = 0.f;
};

class PlateLettering {
 public:
  /// Reads `kPlateFont` and builds the GL objects; needs a current GL 3.3 context. Throws
  /// std::runtime_error when the font cannot be read.
  PlateLettering();
  ~PlateLettering();
  PlateLettering(const PlateLettering&) = delete;
  PlateLettering& operator=(const PlateLettering&) = delete;

  /// False (with Error) when the shader did not compile.
  bool Ok() const { return shader_.Ok(); }
  const std::string& Error() const { return shader_.Error(); }

  /// Letters a plate this frame: `face` places the unit square centred on the origin onto
  /// the plate's face. An empty text letters nothing.
  void Add(const std::string& text, const Mat4& face);
  /// Draws this frame's lettering over the plates already drawn, then lets go of the
  /// pictures no plate showed. Returns the draw calls.
  int Draw(const Mat4& viewProjection, Vec3 camera, const Fog& fog);
  /// Pictures set by the last Draw (a text already shown costs none).
  int Made() const { return made_; }
  /// Plates lettered by the last Draw.
  int Lettered() const { return lettered_; }

 private:
  struct Picture {
    GLuint texture = 0;
    bool shown = false;
  };
  struct Plate {
    std::string text;
    Mat4 face;
  };
  Picture& PictureOf(const std::string& text);

  FontAtlas font_;
  Shader shader_;
  GLuint vao_ = 0, vbo_ = 0;
  std::unordered_map<std::string, Picture> pictures_;
  std::vector<Plate> plates_;
  int made_ = 0, lettered_ = 0;
};

}  // namespace tdk::render
