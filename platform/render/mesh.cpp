/*
 * Builds flat-shaded shapes out of triangles and uploads the finished list to the GPU. The shape
 * methods of MeshBuilder all end in Triangle, which applies the placement, works out the face
 * normal and stores three vertices. A Mesh then merges identical vertices into an indexed buffer
 * and records their bounding box. A Mesh owns its GL objects, so building, drawing and destroying
 * one needs the GL context current, and moving one hands the objects over.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace tdk::render {

namespace {
constexpr float kTau = 6.28318531f;

Vec3 Normalised(Vec3 v) {
  const float l = v.Length();
  // A triangle with no area has a zero cross product; it gets an upward normal instead of a
  // division by zero.
  return l > 0.f ? v * (1.f / l) : Vec3{0.f, 1.f, 0.f};
}
}  // namespace

// Scales a side count by the detail share but not below `least`, or below the count asked for if
// that is smaller still. With detail 0.5 and least 4, 12 sides become 6, 6 become 4, and 3 stay 3.
int MeshBuilder::Sides(int sides, int least) const {
  if (detail_ >= 1.f) return sides;
  return std::max(std::min(sides, least), static_cast<int>(std::lround(sides * detail_)));
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Rgb colour) {
  a = placement_.TransformPoint(a);
  b = placement_.TransformPoint(b);
  c = placement_.TransformPoint(c);
  // The normal is taken from the placed corners, so it stays square to the face even under an
  // uneven scale. Its direction follows the corner order, which is why callers must wind their
  // faces consistently.
  const Vec3 n = Normalised(Cross(b - a, c - a));
  for (const Vec3& p : {a, b, c})
    vertices_.push_back({p.x, p.y, p.z, n.x, n.y, n.z, colour.r, colour.g, colour.b});
}

// Splits along the a–c diagonal, so the corners should form a flat, convex face; bent ones give
// two triangles with different normals.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Rgb colour) {
  Triangle(a, b, c, colour);
  Triangle(a, c, d, colour);
}

void MeshBuilder::Box(Vec3 centre, Vec3 size, Rgb colour) { Frustum(centre, size, 1.f, colour); }

// The centre is halfway up, so the shape spans half its height each way. Only the top corners are
// scaled by `topScale`; 1 gives a plain box.
void MeshBuilder::Frustum(Vec3 centre, Vec3 size, float topScale, Rgb colour) {
  const Vec3 h = size * 0.5f;
  const float tx = h.x * topScale, tz = h.z * topScale;
  const Vec3 b0 = centre + Vec3{-h.x, -h.y, -h.z}, b1 = centre + Vec3{h.x, -h.y, -h.z};
  const Vec3 b2 = centre + Vec3{h.x, -h.y, h.z}, b3 = centre + Vec3{-h.x, -h.y, h.z};
  const Vec3 t0 = centre + Vec3{-tx, h.y, -tz}, t1 = centre + Vec3{tx, h.y, -tz};
  const Vec3 t2 = centre + Vec3{tx, h.y, tz}, t3 = centre + Vec3{-tx, h.y, tz};
  // Faces wound so the cross product points outwards.
  Quad(t0, t3, t2, t1, colour);
  // The underside and walls are darkened by fixed factors, so the faces stay distinct whatever the
  // lighting.
  Quad(b0, b1, b2, b3, colour * 0.8f);
  Quad(b0, t0, t1, b1, colour * 0.92f);
  Quad(b2, t2, t3, b3, colour * 0.92f);
  Quad(b1, t1, t2, b2, colour * 0.86f);
  Quad(b3, t3, t0, b0, colour * 0.86f);
}

void MeshBuilder::Cylinder(Vec3 base, float radius, float topRadius, float height, int sides,
                           Rgb colour) {
  sides = Sides(sides, 4);
  const Vec3 top = base + Vec3{0.f, height, 0.f};
  for (int i = 0; i < sides; ++i) {
    const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
    // The last side ends at i + 1 = sides, a full turn, which closes the ring.
    const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
    const Vec3 d0{std::cos(a0), 0.f, std::sin(a0)}, d1{std::cos(a1), 0.f, std::sin(a1)};
    const Vec3 p0 = base + d0 * radius, p1 = base + d1 * radius;
    const Vec3 q0 = top + d0 * topRadius, q1 = top + d1 * topRadius;
    if (topRadius > 0.f) {
      Quad(p0, q0, q1, p1, colour);
      Triangle(top, q1, q0, colour);
    } else {
      // A cone's top edge shrinks to a point, so a single triangle per side replaces the wall
      // quad, and no top cap is needed.
      Triangle(p0, top, p1, colour);
    }
    Triangle(base, p0, p1, colour * 0.7f);
  }
}

void MeshBuilder::Dome(Vec3 base, float radius, float height, int sides, Rgb colour) {
  sides = Sides(sides, 6);
  // Half as many rings as sides: 12 sides give 3 quarter-turn steps of 30 degrees doubled, that is
  // 6 rings of 15 degrees each. The dome gets no floor.
  const int rings = sides / 2;
  for (int r = 0; r < rings; ++r) {
    const float e0 = 1.5707963f * static_cast<float>(r) / static_cast<float>(rings);
    const float e1 = 1.5707963f * static_cast<float>(r + 1) / static_cast<float>(rings);
    for (int i = 0; i < sides; ++i) {
      const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
      const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
      auto at = [&](float e, float a) {
        return base + Vec3{std::cos(a) * std::cos(e) * radius, std::sin(e) * height,
                           std::sin(a) * std::cos(e) * radius};
      };
      // In the last ring the upper edge meets at the pole, so a quad would have one triangle
      // without area.
      if (r + 1 == rings) {
        Triangle(at(e0, a0), at(e1, a0), at(e0, a1), colour);
      } else {
        Quad(at(e0, a0), at(e1, a0), at(e1, a1), at(e0, a1), colour);
      }
    }
  }
}

// The angles run in the y–z plane, which puts the axle along x. The hub discs reach 0.7 of the
// radius and are wound in opposite orders, so each faces away from the wheel.
void MeshBuilder::Wheel(Vec3 centre, float radius, float width, int sides, Rgb tyre, Rgb hub) {
  const float hw = width * 0.5f;
  for (int i = 0; i < sides; ++i) {
    const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
    const Vec3 d0{0.f, std::cos(a0), std::sin(a0)}, d1{0.f, std::cos(a1), std::sin(a1)};
    const Vec3 l{-hw, 0.f, 0.f}, r{hw, 0.f, 0.f};
    Quad(centre + l + d0 * radius, centre + l + d1 * radius, centre + r + d1 * radius,
         centre + r + d0 * radius, tyre);
    // Alternate hub spokes so a rolling wheel shows its turn.
    const Rgb face = i % 2 == 0 ? hub : hub * 0.55f;
    Triangle(centre + r, centre + r + d0 * (radius * 0.7f), centre + r + d1 * (radius * 0.7f),
             face);
    Triangle(centre + l, centre + l + d1 * (radius * 0.7f), centre + l + d0 * (radius * 0.7f),
             face);
  }
}

Mesh::Mesh(const MeshBuilder& built) : count_(static_cast<GLsizei>(built.Vertices().size())) {
  // The box starts at a real vertex; starting from zero would stretch it to the origin. An empty
  // builder leaves it at its default.
  if (!built.Empty())
    low_ = high_ = {built.Vertices()[0].px, built.Vertices()[0].py, built.Vertices()[0].pz};
  // A corner shared by a face's triangles is stored and shaded once: a flat quad has four
  // corners, not six, and vertex work is the software renderer's serial part.
  std::vector<Vertex> corners;
  std::vector<GLuint> indices;
  indices.reserve(built.Vertices().size());
  // The keys are views of the raw bytes inside the builder's vertex list, which stays unchanged
  // throughout this constructor. Position, normal and colour must match to the bit, so corners on
  // a hard edge stay separate: a box's 36 vertices come down to 24 at best.
  std::unordered_map<std::string_view, GLuint> seen;
  seen.reserve(built.Vertices().size());
  for (const Vertex& v : built.Vertices()) {
    low_ = {std::min(low_.x, v.px), std::min(low_.y, v.py), std::min(low_.z, v.pz)};
    high_ = {std::max(high_.x, v.px), std::max(high_.y, v.py), std::max(high_.z, v.pz)};
    const std::string_view key(reinterpret_cast<const char*>(&v), sizeof v);
    const auto [it, fresh] = seen.emplace(key, static_cast<GLuint>(corners.size()));
    if (fresh) corners.push_back(v);
    // One index is kept per original vertex, so count_, taken from the builder's list, is also the
    // number of indices to draw.
    indices.push_back(it->second);
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vertex)),
               corners.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be bound already, and Draw then needs to
  // bind only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
               indices.data(), GL_STATIC_DRAW);
  const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
  // Attributes 0, 1 and 2 are position, normal and colour; the shaders' input locations have to
  // match.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, r)));
  glBindVertexArray(0);
}

Mesh::~Mesh() { Release(); }

Mesh::Mesh(Mesh&& other) noexcept
    : vao_(other.vao_),
      vbo_(other.vbo_),
      ibo_(other.ibo_),
      count_(other.count_),
      low_(other.low_),
      high_(other.high_) {
  // The source's handles are zeroed so that its destructor doesn't delete the objects now owned
  // here.
  other.vao_ = other.vbo_ = other.ibo_ = 0;
  other.count_ = 0;
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  // Without this test, a self-assignment would delete the buffers it is about to keep.
  if (this != &other) {
    Release();
    vao_ = other.vao_;
    vbo_ = other.vbo_;
    ibo_ = other.ibo_;
    count_ = other.count_;
    low_ = other.low_;
    high_ = other.high_;
    other.vao_ = other.vbo_ = other.ibo_ = 0;
    other.count_ = 0;
  }
  return *this;
}

// The shader program must already be in use. The vertex array is left bound afterwards.
void Mesh::Draw() const {
  if (count_ == 0) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

// Zero handles are skipped, so a default-made or moved-from mesh makes no GL call here.
void Mesh::Release() {
  if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ibo_ = 0;
}

}  // namespace tdk::render
