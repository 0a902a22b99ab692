#include "platform/render/ui_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/font_metrics.h"
#include "platform/engine/text_layout.h"
#include "platform/engine/ui.h"
#include "platform/kit/kit.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl.h"
#include "platform/render/picture_book.h"
#include "platform/render/shader.h"

namespace tdk::render {

namespace {

// What the fragment shader draws in a quad: a flat fill, an atlas glyph, or a shape given
// by its distance field, so icons need no pictures.
enum Shape : int {
  kSolid = 0,
  kGlyph = 1,
  kDisc = 2,
  kRing = 3,
  kTick = 4,
  kTriangle = 5,
  kStar = 6,
  kSteering = 7,
  kRaised = 8,   // a rounded box shaded top to bottom
  kFlat = 9,     // a rounded box in one colour
  kPicture = 10  // a cell of the picture book, drawn by its own program
};

struct Vertex {
  float x, y;  // pixels, origin bottom-left
  float u, v;  // atlas texels for glyphs, 0 to 1 across the quad for shapes, pixels from
               // the centre for rounded boxes
  Color color;
  float shape;
  // A rounded box's half size, corner radius and frame width in pixels; a frame width below
  // zero lights the face from below, as a pressed button.
  float halfWidth = 0.f, halfHeight = 0.f, corner = 0.f, frame = 0.f;
  friend bool operator==(const Vertex&, const Vertex&) = default;
};

// The skin's rounding and frames, in canvas units.
constexpr float kPanelCorner = 22.f, kPanelFrame = 3.f;
constexpr float kButtonCorner = 18.f, kButtonFrame = 4.f;

struct Box {
  float x0, y0, x1, y1;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
};

struct Clip {
  int x0, y0, x1, y1;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  friend bool operator==(const Clip&, const Clip&) = default;
};

bool Overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A rounded box's half size, corner radius and frame, as its vertices carry them.
struct Rounding {
  float halfWidth = 0.f, halfHeight = 0.f, corner = 0.f, frame = 0.f;
};

Clip Intersect(const Clip& a, const Box& b) {
  return {std::max(a.x0, static_cast<int>(std::floor(b.x0))),
          std::max(a.y0, static_cast<int>(std::floor(b.y0))),
          std::min(a.x1, static_cast<int>(std::ceil(b.x1))),
          std::min(a.y1, static_cast<int>(std::ceil(b.y1)))};
}

// The look of widgets the content left untinted.
constexpr Color kPanel{24, 30, 52, 235};
constexpr Color kButton{40, 110, 220, 255};
constexpr Color kAccent{255, 160, 40, 255};
constexpr Color kTrack{60, 64, 82, 255};
constexpr Color kToggleBack{44, 50, 76, 255};
constexpr Color kFieldBack{238, 238, 244, 255};
constexpr Color kFieldText{20, 20, 30, 255};
constexpr Color kPedal{255, 255, 255, 70};
constexpr Color kPedalHeld{255, 255, 255, 150};
constexpr Color kPedalIcon{255, 255, 255, 210};

// A picture named "icon:NAME" is the icon NAME of the icon font.
constexpr std::string_view kIconPrefix = "icon:";

std::string_view IconName(const std::string& sprite) {
  return sprite.starts_with(kIconPrefix) ? std::string_view(sprite).substr(kIconPrefix.size())
                                         : std::string_view();
}

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 255.f)); }

Color Scaled(Color c, float f) {
  return {Channel(c.r * f), Channel(c.g * f), Channel(c.b * f), c.a};
}

// Greyed: most of the colour's own brightness, little of its hue.
Color Greyed(Color c) {
  const float grey = (c.r + c.g + c.b) / 3.f * 0.7f;
  const auto mix = [&](std::uint8_t v) { return Channel(grey + (v - grey) * 0.25f); };
  return {mix(c.r), mix(c.g), mix(c.b), Channel(c.a * 0.8f)};
}

// White is the tint a widget has when its author chose none: it gets the look of its role.
Color Tinted(Color tint, Color look) {
  if (tint.r == 255 && tint.g == 255 && tint.b == 255)
    return {look.r, look.g, look.b, Channel(look.a * (tint.a / 255.f))};
  return tint;
}

struct SpriteLook {
  Shape shape;
  Color color;
};

// Pictures are drawn from their names: icons as shapes, the rest as a flat colour of
// their own so two pictures side by side stay apart.
SpriteLook LookOf(const std::string& sprite, Color role) {
  if (sprite.empty()) return {kSolid, role};
  if (sprite == "tick") return {kTick, {255, 255, 255, 255}};
  if (sprite == "star") return {kStar, {255, 200, 40, 255}};
  if (sprite == "lock") return {kSolid, {15, 18, 30, 150}};  // a veil over what it locks
  if (sprite == "pointer") return {kTriangle, {230, 50, 50, 255}};
  if (sprite == "wheel") return {kDisc, {200, 200, 210, 255}};
  if (sprite == "control-Wheel") return {kSteering, {225, 225, 235, 255}};
  if (sprite == "highlight") return {kSolid, {255, 220, 80, 90}};
  static constexpr Color kPictures[] = {{70, 130, 180, 255}, {180, 90, 60, 255},
                                        {90, 160, 90, 255},  {150, 90, 170, 255},
                                        {190, 160, 60, 255}, {60, 150, 150, 255}};
  return {kSolid, kPictures[std::hash<std::string>{}(sprite) % std::size(kPictures)]};
}

// The square a shape icon sits in, centred in its rectangle.
Box Square(const Box& b) {
  const float half = std::min(b.Width(), b.Height()) * 0.5f;
  const float cx = (b.x0 + b.x1) * 0.5f;
  const float cy = (b.y0 + b.y1) * 0.5f;
  return {cx - half, cy - half, cx + half, cy + half};
}

Box Inset(const Box& b, float by) { return {b.x0 + by, b.y0 + by, b.x1 - by, b.y1 - by}; }

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
layout(location = 4) in vec4 aBox;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
flat out vec4 vBox;
void main() {
  gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vShape = int(aShape + 0.5);
  vBox = aBox;
}
)";

// The interface's fragment shader, built once for each kind of quad: the software renderer
// runs every branch of a shader on every pixel, so a flat fill must not pay for a glyph's
// texture read nor a glyph for a rounded box's distance.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
flat in vec4 vBox;
uniform sampler2D uAtlas;
out vec4 fragColor;
float segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
void main() {
  float cover = 1.0;
  vec3 rgb = vColor.rgb;
#if defined(GLYPH)
  cover = texture(uAtlas, vUv).r;
#elif defined(BOX)
  // A rounded box with a lighter frame round its edge; a raised one's face is shaded.
  vec2 q = abs(vUv) - (vBox.xy - vBox.z);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vBox.z;
  cover = clamp(0.5 - d, 0.0, 1.0);
  float light = vShape == 9 ? 0.0 : vUv.y / max(vBox.y, 1.0) * (vBox.w < 0.0 ? -0.16 : 0.16);
  float edge = clamp(d + abs(vBox.w) + 0.5, 0.0, 1.0);
  rgb = mix(rgb * (1.0 + light), mix(rgb, vec3(1.0), 0.45), edge);
#elif defined(FIGURE)
  vec2 p = vUv * 2.0 - 1.0;
  float d;
  if (vShape == 2) {
    d = length(p) - 1.0;
  } else if (vShape == 3) {
    d = abs(length(p) - 0.8) - 0.18;
  } else if (vShape == 4) {
    d = min(segment(p, vec2(-0.6, 0.0), vec2(-0.15, -0.5)),
            segment(p, vec2(-0.15, -0.5), vec2(0.65, 0.55))) - 0.16;
  } else if (vShape == 5) {
    d = max(p.y - 1.0, (2.0 * abs(p.x) - (p.y + 1.0)) * 0.4472);
  } else if (vShape == 6) {
    // Five points, one straight up: cos(5 (a - 90°)) is sin 5a, a polynomial in sin a, so
    // no angle is worked out.
    float r = length(p);
    float s = p.y / max(r, 1e-6);
    float k = 0.5 + 0.5 * s * (5.0 - s * s * (20.0 - 16.0 * s * s));
    d = r - (0.45 + 0.55 * k * k * k);
  } else {
    // A steering wheel: the rim, a hub, spokes to either side and one down.
    d = min(min(abs(length(p) - 0.82) - 0.12, length(p) - 0.26),
            min(segment(p, vec2(-0.8, 0.0), vec2(0.8, 0.0)),
                segment(p, vec2(0.0, 0.0), vec2(0.0, -0.8))) - 0.1);
  }
  cover = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
#endif
  fragColor = vec4(rgb, vColor.a * cover);
}
)";

// The program each shape is drawn with.
enum Program : int { kFillProgram, kGlyphProgram, kBoxProgram, kFigureProgram, kPictureProgram };
constexpr int kPrograms = 5;

Program ProgramOf(Shape shape) {
  switch (shape) {
    case kSolid: return kFillProgram;
    case kGlyph: return kGlyphProgram;
    case kRaised:
    case kFlat: return kBoxProgram;
    case kPicture: return kPictureProgram;
    default: return kFigureProgram;
  }
}

std::string FragmentSource(Program program) {
  static constexpr const char* kDefines[] = {"", "#define GLYPH\n", "#define BOX\n",
                                             "#define FIGURE\n"};
  return std::string(kDefines[program]) + kFragmentShader;
}

// The picture book's cells, tinted. A program of its own: the software renderer pays for a
// texture read in every branch of a shader on every pixel, so the interface's own shader
// reads one texture only.
constexpr const char* kPictureFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uPictures;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPictures, vUv).rgb * vColor.rgb, vColor.a); }
)";

// The nearest button at or above what a finger is down on.
const GameObject* PressedButton(const GameObject* pressed) {
  for (const GameObject* p = pressed; p != nullptr; p = p->Parent())
    if (p->GetComponent<ui::Button>() != nullptr) return p;
  return nullptr;
}

}  // namespace

// The title face; the text face stands in on a machine without it.
FontAtlas TitleFace() {
  try {
    return FontAtlas(std::string(font::File(font::Face::Title)), font::Face::Title, "", "");
  } catch (const std::runtime_error&) {
    return FontAtlas(std::string(font::File()), font::Face::Text, "", "");
  }
}

// Both faces in one texture, the text face's atlas over the title face's, so a glyph of
// either is one texture read.
GLuint AtlasTexture(const FontAtlas& text, const FontAtlas& title) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, std::max(text.Width(), title.Width()),
               text.Height() + title.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, text.Width(), text.Height(), GL_RED, GL_UNSIGNED_BYTE,
                  text.Pixels().data());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, text.Height(), title.Width(), title.Height(), GL_RED,
                  GL_UNSIGNED_BYTE, title.Pixels().data());
  // A few mip levels keep small text smooth; more would blur neighbouring glyphs together.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

struct UiPass::Impl {
  FontAtlas font;
  FontAtlas titleFont = TitleFace();
  // By Program: a kind of quad each, the picture book's cells last.
  std::array<Shader, kPrograms> programs{Shader{kVertexShader, FragmentSource(kFillProgram)},
                                         Shader{kVertexShader, FragmentSource(kGlyphProgram)},
                                         Shader{kVertexShader, FragmentSource(kBoxProgram)},
                                         Shader{kVertexShader, FragmentSource(kFigureProgram)},
                                         Shader{kVertexShader, kPictureFragmentShader}};
  GLuint vao = 0, vbo = 0, atlas = 0;
  int atlasVersion = 0;  // the font's version the texture holds

  struct Batch {
    Clip clip;
    Program program;
    GLint first;
    GLsizei count;
    friend bool operator==(const Batch&, const Batch&) = default;
  };
  std::vector<Vertex> vertices, uploaded;  // this frame's, and those in the buffer
  std::vector<Batch> batches, drawn;
  // Each batch's quads while the frame is laid out, and what they cover.
  struct Pending {
    std::vector<Vertex> vertices;
    Box reach;
  };
  std::vector<Pending> pending;
  int frameWidth = 0, frameHeight = 0, drawnWidth = 0, drawnHeight = 0;
  bool hasDrawn = false;
  int drawCalls = 0;
  int quads = 0;

  // The frame being drawn.
  float scale = 1.f;
  Screen screen;
  float now = 0.f;
  const GameObject* pressedButton = nullptr;
  const ui::InputField* editing = nullptr;  // the box the keyboard types into
  PictureBook* pictures = nullptr;

  Impl();
  ~Impl();
  // Hands the text face's pixels to the texture again once icons were added to them.
  void RefreshIcons();

  // `turn`: degrees clockwise about the box's centre; `rounding` for rounded boxes.
  void Quad(const Box& b, const Clip& clip, Color c, Shape shape, Box uv = {0.f, 0.f, 1.f, 1.f},
            float turn = 0.f, Rounding rounding = {});
  // A box with rounded corners and a frame of `frame` pixels; `raised` shades its face, lit
  // from above, or from below when the frame is below zero.
  void Rounded(const Box& b, const Clip& clip, Color c, float corner, float frame, bool raised);
  // `parent`: the rectangle `o` is placed in.
  void Visit(const GameObject& o, const Rect& parent, Clip clip, bool dim);
  void DrawObject(const GameObject& o, const Box& box, const Clip& clip, bool dim);
  void DrawImage(const GameObject& o, const ui::Image& image, const Box& box, const Clip& clip,
                 bool dim);
  // Draws icon `name` centred in `box`, as large as `share` of its shorter side; nothing when
  // the icon font lacks it.
  void DrawIcon(std::string_view name, const Box& box, const Clip& clip, Color c, float share,
                float turn = 0.f);
  void DrawSlider(const ui::Slider& slider, const Box& box, const Clip& clip, bool dim);
  void DrawToggle(const ui::Toggle& toggle, const Box& box, const Clip& clip, bool dim);
  void DrawField(const ui::InputField& field, const Box& box, const Clip& clip, bool dim);
  // Draws laid-out lines in `box` as `anchor` says; the last line's end goes to `endX`.
  void DrawText(const ui::TextLayout& layout, const Box& box, const Clip& clip, Color color,
                ui::TextAnchor anchor, float* endX = nullptr);
  // Fills vertices and batches with every enabled canvas of the frame.
  void LayOutCanvases(tdk::Engine& engine);
};

UiPass::Impl::Impl() {
  for (Shader& program : programs) {
    if (!program.Ok()) throw std::runtime_error("Interface shader: " + program.Error());
    program.Use();
    program.Set("uAtlas", 0);
    program.Set("uPictures", 0);
  }
  glUseProgram(0);

  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        at(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, shape)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, halfWidth)));
  glBindVertexArray(0);

  atlas = AtlasTexture(font, titleFont);
  atlasVersion = font.Version();
}

void UiPass::Impl::RefreshIcons() {
  // The icons live in the text face's part, at the top of the shared texture.
  glBindTexture(GL_TEXTURE_2D, atlas);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, font.Width(), font.Height(), GL_RED, GL_UNSIGNED_BYTE,
                  font.Pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  atlasVersion = font.Version();
}

UiPass::Impl::~Impl() {
  glDeleteTextures(1, &atlas);
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
}

void UiPass::Impl::Quad(const Box& b, const Clip& clip, Color c, Shape shape, Box uv, float turn,
                        Rounding rounding) {
  const float cx = (b.x0 + b.x1) * 0.5f, cy = (b.y0 + b.y1) * 0.5f;
  const float radians = turn * 0.0174532925f;
  const float cosine = turn == 0.f ? 1.f : std::cos(radians);
  const float sine = turn == 0.f ? 0.f : std::sin(radians);
  const float hw = b.Width() * 0.5f, hh = b.Height() * 0.5f;
  // What a turned quad covers reaches past its box.
  const float reachX = std::abs(hw * cosine) + std::abs(hh * sine);
  const float reachY = std::abs(hw * sine) + std::abs(hh * cosine);
  if (c.a == 0 || clip.Empty() || cx + reachX <= static_cast<float>(clip.x0) ||
      cx - reachX >= static_cast<float>(clip.x1) || cy + reachY <= static_cast<float>(clip.y0) ||
      cy - reachY >= static_cast<float>(clip.y1))
    return;
  // Quads under one clip drawn by one program share a draw call. A quad joins the latest
  // such call that nothing drawn after it overlaps, as the picture is the same drawn that
  // early, so a row of buttons is one call for their faces and one for their labels.
  const Program program = ProgramOf(shape);
  const Box reach{cx - reachX, cy - reachY, cx + reachX, cy + reachY};
  std::size_t into = batches.size();
  for (std::size_t i = batches.size(); i-- > 0;) {
    if (batches[i].clip == clip && batches[i].program == program) {
      into = i;
      break;
    }
    if (Overlap(pending[i].reach, reach)) break;
  }
  if (into == batches.size()) {
    batches.push_back({clip, program, 0, 0});
    pending.push_back({{}, reach});
  }
  Pending& batch = pending[into];
  batch.reach = {std::min(batch.reach.x0, reach.x0), std::min(batch.reach.y0, reach.y0),
                 std::max(batch.reach.x1, reach.x1), std::max(batch.reach.y1, reach.y1)};
  const float s = static_cast<float>(shape);
  // Screen y points up, so clockwise takes the top towards +x.
  const auto corner = [&](float dx, float dy, float u, float v) {
    return Vertex{cx + dx * cosine + dy * sine,
                  cy - dx * sine + dy * cosine,
                  u,
                  v,
                  c,
                  s,
                  rounding.halfWidth,
                  rounding.halfHeight,
                  rounding.corner,
                  rounding.frame};
  };
  const Vertex bl = corner(-hw, -hh, uv.x0, uv.y0);
  const Vertex br = corner(hw, -hh, uv.x1, uv.y0);
  const Vertex tl = corner(-hw, hh, uv.x0, uv.y1);
  const Vertex tr = corner(hw, hh, uv.x1, uv.y1);
  batch.vertices.insert(batch.vertices.end(), {bl, br, tr, bl, tr, tl});
  ++quads;
}

void UiPass::Impl::Rounded(const Box& b, const Clip& clip, Color c, float corner, float frame,
                           bool raised) {
  const float hw = b.Width() * 0.5f, hh = b.Height() * 0.5f;
  const float round = std::clamp(corner, 0.f, std::min(hw, hh));
  Quad(b, clip, c, raised ? kRaised : kFlat, {-hw, -hh, hw, hh}, 0.f, {hw, hh, round, frame});
}

void UiPass::Impl::Visit(const GameObject& o, const Rect& parent, Clip clip, bool dim) {
  if (!o.ActiveSelf()) return;
  const Rect rect = ui::ChildRect(o, parent, scale, screen);
  if (o.Layer() == GameObject::kUiLayer && o.GetComponent<ui::RectTransform>() != nullptr) {
    const Box box{rect.x, rect.y, rect.Right(), rect.Top()};
    DrawObject(o, box, clip, dim);
    if (o.GetComponent<ui::ScrollRect>() != nullptr) clip = Intersect(clip, box);
    if (const auto* s = o.GetComponent<ui::Selectable>())
      dim = dim || !s->interactable || !s->Enabled();
  }
  for (const auto& child : o.Children()) {
    // A canvas inside a canvas draws in its own turn, by its own sorting order.
    if (child->GetComponent<ui::Canvas>() == nullptr) Visit(*child, rect, clip, dim);
  }
}

void UiPass::Impl::DrawObject(const GameObject& o, const Box& box, const Clip& clip, bool dim) {
  if (const auto* slider = o.GetComponent<ui::Slider>()) {
    if (slider->Enabled()) DrawSlider(*slider, box, clip, dim);
  } else if (const auto* toggle = o.GetComponent<ui::Toggle>()) {
    if (toggle->Enabled()) DrawToggle(*toggle, box, clip, dim);
  } else if (const auto* field = o.GetComponent<ui::InputField>()) {
    if (field->Enabled()) DrawField(*field, box, clip, dim);
  } else if (const auto* image = o.GetComponent<ui::Image>()) {
    if (image->Enabled()) DrawImage(o, *image, box, clip, dim);
  }
  if (const auto* text = o.GetComponent<ui::Text>(); text != nullptr && text->Enabled()) {
    const Color c = dim ? Greyed(text->color) : text->color;
    DrawText(ui::LayOutText(*text, box.Width(), box.Height(), scale), box, clip, c,
             text->alignment);
  }
}

void UiPass::Impl::DrawImage(const GameObject& o, const ui::Image& image, const Box& box,
                             const Clip& clip, bool dim) {
  Box b = box;
  if (image.fillAmount < 1.f) b.x1 = b.x0 + b.Width() * std::clamp(image.fillAmount, 0.f, 1.f);
  const std::optional<PictureCell> found =
      pictures != nullptr && !image.sprite.empty() ? pictures->Find(image.sprite) : std::nullopt;
  const bool picture = found.has_value();
  const PictureCell cell = found.value_or(PictureCell{});
  // A drawn picture sits in a frame of its own: a panel's, or a button's that pushes in.
  auto framed = [&](Color frame, Color tint, bool held) {
    const float rim = std::max(1.f, kButtonFrame * scale);
    Rounded(b, clip, frame, kButtonCorner * scale, held ? -rim : rim, true);
    const float inset = std::max(2.f, 8.f * scale);
    Quad(Inset(b, inset), clip, tint, kPicture, {cell.u0, cell.v0, cell.u1, cell.v1});
  };
  if (const auto* button = o.GetComponent<ui::Button>()) {
    const bool off = dim || !button->interactable || !button->Enabled();
    const std::string_view icon = IconName(image.sprite);
    if (picture) {
      const bool held = !off && pressedButton == &o;
      const Color white{255, 255, 255, 255};
      framed(off ? Greyed(kButton) : kButton,
             off    ? Greyed(white)
             : held ? Scaled(white, 0.7f)
                    : white,
             held);
      return;
    }
    Color face = Tinted(image.color, icon.empty() ? LookOf(image.sprite, kButton).color : kButton);
    const bool held = !off && pressedButton == &o;
    if (off)
      face = Greyed(face);
    else if (held)
      face = Scaled(face, 0.62f);
    // Held down, the face is lit from below, as if pushed in.
    const float frame = std::max(1.f, kButtonFrame * scale);
    Rounded(b, clip, face, kButtonCorner * scale, held ? -frame : frame, true);
    if (!icon.empty()) DrawIcon(icon, b, clip, off ? Greyed(kFieldBack) : kFieldBack, 0.62f);
    return;
  }
  if (const auto* pedal = o.GetComponent<kit::TouchButton>()) {
    Rounded(b, clip, Tinted(image.color, pedal->pressed ? kPedalHeld : kPedal),
            kButtonCorner * scale, std::max(1.f, kButtonFrame * scale), true);
    if (const std::string_view icon = IconName(image.sprite); !icon.empty())
      DrawIcon(icon, b, clip, kPedalIcon, 0.75f);
    return;
  }
  const auto* wheel = o.GetComponent<kit::SteeringWheel>();
  const float turn = wheel != nullptr ? wheel->angle : 0.f;
  // An icon takes its colour as tinted, white too.
  if (const std::string_view icon = IconName(image.sprite); !icon.empty()) {
    DrawIcon(icon, b, clip, dim ? Greyed(image.color) : image.color, 1.f, turn);
    return;
  }
  if (picture) {
    const Color white{255, 255, 255, 255};
    framed(dim ? Greyed(kPanel) : kPanel, dim ? Greyed(white) : white, false);
    return;
  }
  const SpriteLook look = LookOf(image.sprite, kPanel);
  Color c = Tinted(image.color, look.color);
  if (dim) c = Greyed(c);
  // Panels are rounded and framed; one that fills the screen is the screen's backdrop.
  const bool backdrop = b.Width() >= static_cast<float>(frameWidth) - 1.f &&
                        b.Height() >= static_cast<float>(frameHeight) - 1.f;
  if (look.shape == kSolid && !backdrop && image.fillAmount >= 1.f) {
    Rounded(b, clip, c, kPanelCorner * scale, std::max(1.f, kPanelFrame * scale), false);
    return;
  }
  Quad(look.shape == kSolid ? b : Square(b), clip, c, look.shape, {0.f, 0.f, 1.f, 1.f}, turn);
}

void UiPass::Impl::DrawIcon(std::string_view name, const Box& box, const Clip& clip, Color c,
                            float share, float turn) {
  const Glyph* g = font.Icon(name);
  if (g == nullptr) return;
  const float k =
      std::min(box.Width(), box.Height()) * share / static_cast<float>(FontAtlas::kIconPixelSize);
  const float cx = (box.x0 + box.x1) * 0.5f, cy = (box.y0 + box.y1) * 0.5f;
  const float hw = static_cast<float>(g->width) * k * 0.5f;
  const float hh = static_cast<float>(g->height) * k * 0.5f;
  // The shared texture, as DrawText reads it: the text face's atlas, icons with it, on top.
  const float w = static_cast<float>(std::max(font.Width(), titleFont.Width()));
  const float h = static_cast<float>(font.Height() + titleFont.Height());
  const Box uv{static_cast<float>(g->x) / w, static_cast<float>(g->y + g->height) / h,
               static_cast<float>(g->x + g->width) / w, static_cast<float>(g->y) / h};
  Quad({cx - hw, cy - hh, cx + hw, cy + hh}, clip, c, kGlyph, uv, turn);
}

void UiPass::Impl::DrawSlider(const ui::Slider& slider, const Box& box, const Clip& clip,
                              bool dim) {
  const bool off = dim || !slider.interactable;
  const float span = slider.maxValue - slider.minValue;
  const float f = span != 0.f ? std::clamp((slider.value - slider.minValue) / span, 0.f, 1.f) : 0.f;
  const float knob = std::min(box.Height(), 40.f * scale) * 0.5f;
  const float cy = (box.y0 + box.y1) * 0.5f;
  const float half = std::max(1.f, std::min(box.Height() * 0.15f, 6.f * scale));
  const float x0 = box.x0 + knob;
  const float x1 = std::max(x0, box.x1 - knob);
  const float at = x0 + (x1 - x0) * f;
  const Color fill = off ? Greyed(kAccent) : kAccent;
  Quad({x0, cy - half, x1, cy + half}, clip, off ? Greyed(kTrack) : kTrack, kSolid);
  Quad({x0, cy - half, at, cy + half}, clip, fill, kSolid);
  Quad({at - knob, cy - knob, at + knob, cy + knob}, clip, off ? Greyed(kFieldBack) : kFieldBack,
       kDisc);
}

void UiPass::Impl::DrawToggle(const ui::Toggle& toggle, const Box& box, const Clip& clip,
                              bool dim) {
  const bool off = dim || !toggle.interactable;
  Quad(box, clip, off ? Greyed(kToggleBack) : kToggleBack, kSolid);
  const float side = std::min(box.Height(), box.Width()) * 0.7f;
  const float pad = (box.Height() - side) * 0.5f;
  const Box check{box.x0 + pad, box.y0 + pad, box.x0 + pad + side, box.y0 + pad + side};
  Quad(check, clip, off ? Greyed(kFieldBack) : kFieldBack, kSolid);
  if (toggle.isOn) Quad(Inset(check, side * 0.1f), clip, off ? Greyed(kAccent) : kAccent, kTick);
}

void UiPass::Impl::DrawField(const ui::InputField& field, const Box& box, const Clip& clip,
                             bool dim) {
  const bool off = dim || !field.interactable;
  Quad(box, clip, off ? Greyed(kFieldBack) : kFieldBack, kSolid);
  const float pad = std::max(2.f, 12.f * scale);
  const Box inner{box.x0 + pad, box.y0, box.x1 - pad, box.y1};
  const Clip inside = Intersect(clip, {inner.x0, box.y0, inner.x1 + 2.f, box.y1});
  const float px = box.Height() * 0.5f;
  float endX = inner.x0;
  DrawText(ui::LayOutLine(field.text, px), inner, inside, off ? Greyed(kFieldText) : kFieldText,
           ui::TextAnchor::MiddleLeft, &endX);
  // The caret blinks at the end of the text while the field is being typed in.
  if (editing == &field && !off && std::fmod(now, 1.f) < 0.5f) {
    const float cy = (box.y0 + box.y1) * 0.5f;
    const float w = std::max(1.f, 2.f * scale);
    Quad({endX, cy - px * 0.6f, endX + w, cy + px * 0.6f}, inside, kFieldText, kSolid);
  }
}

void UiPass::Impl::DrawText(const ui::TextLayout& layout, const Box& box, const Clip& clip,
                            Color color, ui::TextAnchor anchor, float* endX) {
  if (layout.lines.empty() || layout.pixelSize <= 0.f || color.a == 0) return;
  const float k = layout.pixelSize / static_cast<float>(FontAtlas::kPixelSize);
  const Rect frame{box.x0, box.y0, box.Width(), box.Height()};
  const bool title = layout.face == font::Face::Title;
  const FontAtlas& face = title ? titleFont : font;
  // The shared texture: the text face's atlas over the title face's.
  const float w = static_cast<float>(std::max(font.Width(), titleFont.Width()));
  const float h = static_cast<float>(font.Height() + titleFont.Height());
  const int atlasRow = title ? font.Height() : 0;
  float baseline = ui::BlockTop(layout, frame, anchor) - layout.ascender;
  for (std::size_t index = 0; index < layout.lines.size(); ++index) {
    const ui::TextLine& line = layout.lines[index];
    // Lines wholly outside the clip cost nothing.
    if (baseline - layout.lineHeight < static_cast<float>(clip.y1) &&
        baseline + layout.lineHeight > static_cast<float>(clip.y0)) {
      float pen = ui::LineLeft(layout, index, frame, anchor);
      for (const char32_t c : line.codes) {
        const Glyph& g = face.Find(c);
        if (g.width > 0 && g.height > 0) {
          const float x0 = pen + static_cast<float>(g.left) * k;
          const float y1 = baseline + static_cast<float>(g.top) * k;
          const Box quad{x0, y1 - static_cast<float>(g.height) * k,
                         x0 + static_cast<float>(g.width) * k, y1};
          const Box uv{
              static_cast<float>(g.x) / w, static_cast<float>(atlasRow + g.y + g.height) / h,
              static_cast<float>(g.x + g.width) / w, static_cast<float>(atlasRow + g.y) / h};
          Quad(quad, clip, color, kGlyph, uv);
        }
        // The engine's measures place the pen, so lines end where the layout said.
        pen += font::Advance(c, layout.face) * k;
      }
      if (endX != nullptr) *endX = pen;
    }
    baseline -= layout.lineHeight;
  }
}

UiPass::UiPass() : impl_(std::make_unique<Impl>()) {}
UiPass::~UiPass() = default;

int UiPass::DrawCalls() const { return impl_->drawCalls; }
void UiPass::SetPictures(PictureBook* pictures) { impl_->pictures = pictures; }
int UiPass::Quads() const { return impl_->quads; }

void UiPass::Draw(tdk::Engine& engine, int width, int height) {
  Prepare(engine, width, height);
  Render();
}

bool UiPass::Prepare(tdk::Engine& engine, int width, int height) {
  Impl& p = *impl_;
  p.vertices.clear();
  p.batches.clear();
  p.pending.clear();
  p.quads = 0;
  p.frameWidth = width;
  p.frameHeight = height;
  if (width > 0 && height > 0) p.LayOutCanvases(engine);
  for (std::size_t i = 0; i < p.batches.size(); ++i) {
    const std::vector<Vertex>& quads = p.pending[i].vertices;
    p.batches[i].first = static_cast<GLint>(p.vertices.size());
    p.batches[i].count = static_cast<GLsizei>(quads.size());
    p.vertices.insert(p.vertices.end(), quads.begin(), quads.end());
  }
  return !p.hasDrawn || width != p.drawnWidth || height != p.drawnHeight || p.batches != p.drawn ||
         p.vertices != p.uploaded;
}

void UiPass::Impl::LayOutCanvases(tdk::Engine& engine) {
  Impl& p = *this;
  const int width = frameWidth, height = frameHeight;
  p.screen = engine.screen();
  // The frame may be drawn at another size than the engine's screen (a picture's own size).
  p.screen.width = width;
  p.screen.height = height;
  p.now = engine.time().unscaledTime();
  p.pressedButton = PressedButton(engine.ui().Pressed());
  p.editing = engine.ui().Editing();

  std::vector<const ui::Canvas*> canvases;
  engine.ForEachObject(false, [&](GameObject& o) {
    if (const auto* c = o.GetComponent<ui::Canvas>(); c != nullptr && c->IsActiveAndEnabled())
      canvases.push_back(c);
    return true;
  });
  std::stable_sort(canvases.begin(), canvases.end(), [](const ui::Canvas* a, const ui::Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  const Clip whole{0, 0, width, height};
  for (const ui::Canvas* canvas : canvases) {
    p.scale = canvas->Scale(width, height);
    const GameObject& root = canvas->gameObject();
    // The canvas itself covers the screen; its children are placed from its centre.
    if (const auto* image = root.GetComponent<ui::Image>(); image != nullptr && image->Enabled())
      p.DrawImage(root, *image, {0.f, 0.f, static_cast<float>(width), static_cast<float>(height)},
                  whole, false);
    const Rect full = ui::ChildRect(root, {}, p.scale, p.screen);
    for (const auto& child : root.Children())
      if (child->GetComponent<ui::Canvas>() == nullptr) p.Visit(*child, full, whole, false);
  }
}

void UiPass::Render() {
  Impl& p = *impl_;
  const int width = p.frameWidth, height = p.frameHeight;
  p.drawCalls = 0;
  p.hasDrawn = true;
  p.drawnWidth = width;
  p.drawnHeight = height;
  p.drawn = p.batches;
  if (p.vertices.empty()) {
    p.uploaded.clear();
    return;
  }

  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
  const GLboolean cull = glIsEnabled(GL_CULL_FACE);
  const GLboolean blend = glIsEnabled(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  for (Shader& program : p.programs) {
    program.Use();
    program.Set("uViewport", static_cast<float>(width), static_cast<float>(height));
  }
  if (p.atlasVersion != p.font.Version()) p.RefreshIcons();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, p.atlas);
  glBindVertexArray(p.vao);
  glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
  // What was drawn before stays in the buffer.
  if (p.vertices != p.uploaded) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.vertices.size() * sizeof(Vertex)),
                 p.vertices.data(), GL_STREAM_DRAW);
    p.uploaded = p.vertices;
  }
  std::optional<Program> current;
  for (const Impl::Batch& b : p.batches) {
    if (b.program != current) {
      if (current == kPictureProgram || b.program == kPictureProgram)
        glBindTexture(GL_TEXTURE_2D, b.program != kPictureProgram ? p.atlas
                                     : p.pictures != nullptr      ? p.pictures->Texture()
                                                                  : 0);
      current = b.program;
      p.programs[b.program].Use();
    }
    glScissor(b.clip.x0, b.clip.y0, b.clip.x1 - b.clip.x0, b.clip.y1 - b.clip.y0);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++p.drawCalls;
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
}

}  // namespace tdk::render
