#pragma once
// Low-poly geometry built in code: flat-shaded shapes with a colour per vertex, and the GPU
// copy of a finished mesh.

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/gl.h"
#include "platform/render/matrix.h"

namespace tdk::render {

/// One corner: position, face normal, colour (0-1).
struct Vertex {
  float px, py, pz;
  float nx, ny, nz;
  float r, g, b;
};

/// Colour as the shaders take it, 0 to 1.
struct Rgb {
  float r = 1.f, g = 1.f, b = 1.f;
  static Rgb From(Color c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f}; }
  friend Rgb operator*(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }
  friend bool operator==(Rgb a, Rgb b) = default;
};

/// Collects triangles; shapes go through the current placement.
class MeshBuilder {
 public:
  /// Placement applied to the shapes added from now on.
  void SetPlacement(const Mat4& placement) { placement_ = placement; }
  /// Share of their sides the round shapes added from now on are built with (1: all), for
  /// scenery seen from afar.
  void SetDetail(float share) { detail_ = share; }
  /// Starts a piece: what is added from now to the next piece belongs together (one item of
  /// scenery), so a split of the mesh keeps it whole.
  void BeginPiece() { pieces_.push_back(vertices_.size()); }
  /// Where each piece's vertices begin, in order.
  const std::vector<std::size_t>& Pieces() const { return pieces_; }
  /// A triangle; its normal is the face's.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Rgb colour);
  /// A four-cornered face, corners in order round its edge.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Rgb colour);
  /// An axis-aligned box by centre and size (in the placement's axes).
  void Box(Vec3 centre, Vec3 size, Rgb colour);
  /// A box narrowing to `topScale` of its width and depth at the top (roofs, cabins).
  void Frustum(Vec3 centre, Vec3 size, float topScale, Rgb colour);
  /// An upright cylinder (or cone when `topRadius` is 0) standing on `base`.
  void Cylinder(Vec3 base, float radius, float topRadius, float height, int sides, Rgb colour);
  /// An upright half sphere on `base`, squashed to `height`.
  void Dome(Vec3 base, float radius, float height, int sides, Rgb colour);
  /// A cylinder lying along the x axis (wheels), centred on `centre`.
  void Wheel(Vec3 centre, float radius, float width, int sides, Rgb tyre, Rgb hub);

  /// A corner as it is, past the placement (for splitting built meshes).
  void Append(const Vertex& v) { vertices_.push_back(v); }
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  bool Empty() const { return vertices_.empty(); }

 private:
  int Sides(int sides, int least) const;
  std::vector<Vertex> vertices_;
  std::vector<std::size_t> pieces_;
  Mat4 placement_;
  float detail_ = 1.f;
};

/// A mesh on the GPU, drawn as triangles.
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(const MeshBuilder& built);
  ~Mesh();
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  void Draw() const;
  /// The corners of the box round the mesh's own vertices.
  Vec3 Low() const { return low_; }
  Vec3 High() const { return high_; }
  /// Corners the mesh draws (three a triangle).
  int Count() const { return count_; }

 private:
  void Release();
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
  Vec3 low_, high_;
};

}  // namespace tdk::render
