/*
 * Turns plate texts into coverage textures and draws them as blended quads over the plates' faces.
 * Add queues plates for one frame; Draw fetches or builds a texture for each text, draws the
 * quads, frees the textures no plate used and empties the queue. SetPlate does the lettering on
 * the CPU, scaling glyphs from the font atlas through Sample. Add therefore has to be called again
 * before each Draw for a plate to stay lettered.
 */
#include "platform/render/plate_lettering.h"

#include <algorithm>
#include <cmath>

namespace tdk::render {

namespace {

// The second texture coordinate is flipped because the picture's rows are stored top first: the
// corner at y 0.5 reads v 0, the first row.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aCorner, 0.0, 1.0);
  vWorld = world.xyz;
  vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
  gl_Position = uViewProj * world;
}
)";

// Ink laid over the plate's face by its coverage, fogged as the world is.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec3 vWorld;
out vec4 fragColor;
uniform sampler2D uLetters;
uniform vec3 uInk;
uniform vec3 uCamera;
uniform vec3 uFog;
uniform float uFogDensity;
void main() {
  float cover = texture(uLetters, vUv).r;
  float fog = clamp(1.0 - exp(-uFogDensity * length(uCamera - vWorld)), 0.0, 1.0);
  fragColor = vec4(mix(uInk, uFog, fog), cover);
}
)";

constexpr Vec3 kInk{0.04f, 0.05f, 0.12f};
constexpr float kLetterHeight = 0.64f;  // capitals' share of the plate's height
constexpr float kMargin = 10.f;         // texels kept clear at each end

// Coverage of a glyph's bitmap at a point in its own texels, blended between neighbours;
// nothing outside it.
float Sample(const FontAtlas& font, const Glyph& g, float x, float y) {
  // Reads past the glyph's own box count as blank, so blending at its border fades out and does
  // not pick up the neighbouring glyph in the atlas.
  const auto at = [&](int i, int j) -> float {
    if (i < 0 || j < 0 || i >= g.width || j >= g.height) return 0.f;
    return font.Pixels()[static_cast<std::size_t>((g.y + j) * font.Width() + g.x + i)];
  };
  // Floor, not a plain cast, keeps negative positions right: x = -0.5 gives column -1 and a blend
  // of 0.5, so half of column 0 shows. A cast would give column 0 and a negative blend.
  const float fx = std::floor(x), fy = std::floor(y);
  const int i = static_cast<int>(fx), j = static_cast<int>(fy);
  const float a = x - fx, b = y - fy;
  return (at(i, j) * (1.f - a) + at(i + 1, j) * a) * (1.f - b) +
         (at(i, j + 1) * (1.f - a) + at(i + 1, j + 1) * a) * b;
}

}  // namespace

// Works in two passes: the first adds up the advances to find the scale, the second draws each
// glyph at that scale.
PlatePicture SetPlate(const FontAtlas& font, std::string_view text) {
  constexpr int W = PlatePicture::kWidth, H = PlatePicture::kHeight;
  PlatePicture out;
  out.coverage.assign(static_cast<std::size_t>(W * H), 0);
  std::u32string letters = DecodeUtf8(text);
  // Cut before measuring, so the letters left off do not shrink the ones that stay.
  if (letters.size() > PlatePicture::kMaxLetters) letters.resize(PlatePicture::kMaxLetters);
  float width = 0.f;
  for (const char32_t c : letters) width += font.Find(c).advance;
  // With no width to fit, the picture stays blank; going on would divide by zero in the scale.
  if (width <= 0.f) return out;
  const float cap = static_cast<float>(std::max(1, font.Find(U'H').height));
  // The smaller of the height and width limits wins. Capitals 40 texels high and a text 300 wide
  // allow 0.99 by height and 0.79 by width, so 0.79 is used, and taps becomes 2.
  const float k = std::min(kLetterHeight * H / cap, (W - 2.f * kMargin) / width);
  // Shrunk letters average the atlas texels under each of theirs.
  const int taps = std::max(1, static_cast<int>(std::ceil(1.f / k)));
  // Centres the capitals, not the whole glyph boxes: at 31.5 texels high they run from about 15.3
  // to 46.7 of the 62 rows. Descenders hang below that.
  const float baseline = (H + cap * k) * 0.5f;  // texels down from the top
  float pen = (W - width * k) * 0.5f;
  for (const char32_t c : letters) {
    const Glyph& g = font.Find(c);
    const float left = pen + static_cast<float>(g.left) * k;
    const float top = baseline - static_cast<float>(g.top) * k;
    // The box is rounded outwards to catch partly covered texels, then clipped to the picture so
    // an overhanging glyph cannot write outside the buffer.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(W, static_cast<int>(std::ceil(left + static_cast<float>(g.width) * k)));
    const int y1 = std::min(H, static_cast<int>(std::ceil(top + static_cast<float>(g.height) * k)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        float sum = 0.f;
        for (int ty = 0; ty < taps; ++ty)
          for (int tx = 0; tx < taps; ++tx) {
            // Maps a point inside the output texel back into the glyph's texels. The last half is
            // taken off because Sample places texel centres at whole numbers.
            const float sx = (static_cast<float>(x) + (tx + 0.5f) / taps - left) / k - 0.5f;
            const float sy = (static_cast<float>(y) + (ty + 0.5f) / taps - top) / k - 0.5f;
            sum += Sample(font, g, sx, sy);
          }
        auto& texel = out.coverage[static_cast<std::size_t>(y * W + x)];
        const float v = std::min(255.f, sum / static_cast<float>(taps * taps));
        // The greater coverage is kept, so where two glyph boxes overlap the blank part of one
        // does not erase the other.
        texel = std::max(texel, static_cast<std::uint8_t>(std::lround(v)));
      }
    pen += g.advance * k;
  }
  return out;
}

PlateLettering::PlateLettering() : font_(std::string(kPlateFont)), shader_(kVertex, kFragment) {
  // Leaves the vertex objects at zero when the shader failed; Draw checks Ok before it touches
  // them.
  if (!shader_.Ok()) return;
  shader_.Use();
  // Unit 0 is the one Draw binds pictures to. This and the ink stay in the program, so they are
  // set once and not each frame.
  shader_.Set("uLetters", 0);
  shader_.Set("uInk", kInk);
  glUseProgram(0);
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                           -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
}

PlateLettering::~PlateLettering() {
  for (auto& [text, picture] : pictures_) glDeleteTextures(1, &picture.texture);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void PlateLettering::Add(const std::string& text, const Mat4& face) {
  if (!text.empty()) plates_.push_back({text, face});
}

PlateLettering::Picture& PlateLettering::PictureOf(const std::string& text) {
  // References into an unordered_map survive later insertions, so the caller may hold the returned
  // picture while others are added.
  auto [it, fresh] = pictures_.try_emplace(text);
  if (!fresh) return it->second;
  const PlatePicture set = SetPlate(font_, text);
  glGenTextures(1, &it->second.texture);
  glBindTexture(GL_TEXTURE_2D, it->second.texture);
  // The rows are packed bytes without padding. This is context state and stays at 1 afterwards.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, PlatePicture::kWidth, PlatePicture::kHeight, 0, GL_RED,
               GL_UNSIGNED_BYTE, set.coverage.data());
  // Mip levels keep the letters of a plate far down the road from shimmering.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ++made_;
  return it->second;
}

int PlateLettering::Draw(const Mat4& viewProjection, Vec3 camera, const Fog& fog) {
  made_ = 0;
  lettered_ = static_cast<int>(plates_.size());
  // Clears the marks first; the plates drawn below set them again, and whatever is still unmarked
  // at the end is freed.
  for (auto& [text, picture] : pictures_) picture.shown = false;
  if (!plates_.empty() && Ok()) {
    // Over the face already drawn: blended, pulled towards the eye so it never fights the
    // face for depth, and leaving the depth and the picture's alpha as they were.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -2.f);
    shader_.Use();
    shader_.Set("uViewProj", viewProjection);
    shader_.Set("uCamera", camera);
    shader_.Set("uFog", fog.colour);
    shader_.Set("uFogDensity", fog.density);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    for (const Plate& plate : plates_) {
      Picture& picture = PictureOf(plate.text);
      // Marked before the sweep below, so a text shared by several plates keeps its one texture.
      picture.shown = true;
      glBindTexture(GL_TEXTURE_2D, picture.texture);
      shader_.Set("uModel", plate.face);
      glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The depth and blend state is set to fixed values, not to what was in force on entry:
    // blending off, depth writes on, GL_LESS.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Runs even when no plate was queued, so a frame without plates frees the pictures kept from the
  // last one.
  std::erase_if(pictures_, [](auto& entry) {
    if (entry.second.shown) return false;
    glDeleteTextures(1, &entry.second.texture);
    return true;
  });
  const int calls = Ok() ? lettered_ : 0;
  plates_.clear();
  return calls;
}

}  // namespace tdk::render
