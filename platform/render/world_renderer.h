#pragma once
// The 3D pass: draws the objects of the active scene that carry a visual component, from its
// camera, in the scenery and light of the scene's theme, then runs the screen passes its
// post-processing volume asks for.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/visual.h"
#include "platform/render/car_model.h"
#include "platform/render/plate_lettering.h"
#include "platform/render/post_effects.h"
#include "platform/render/scenery.h"
#include "platform/render/shader.h"
#include "platform/render/theme.h"

namespace tdk {
class Engine;
class GameObject;
class Scene;
}  // namespace tdk

namespace tdk::render {

/// The road of a track file named by a theme; nullopt when it cannot be read.
using RoadSource = std::function<std::optional<RoadLine>(const std::string& trackFile)>;

/// What one frame drew, for tests and the frame-time figures.
struct FrameStats {
  int cars = 0;               ///< car models
  int carsInView = 0;         ///< car models at least partly inside the view
  bool playerInView = false;  ///< a car its player drives is among them
  int shapes = 0;             ///< shapes other than cars
  int shadows = 0;            ///< soft shadows under cars
  int drawCalls = 0;          ///< meshes submitted
  int sceneryChunks = 0;      ///< patches of scenery in view
  bool post = false;          ///< a post-processing volume was in force
  int letteredPlates = 0;     ///< plates showing their text
  int platePictures = 0;      ///< plate texts set into pictures (a text shown before costs none)
};

class WorldRenderer {
 public:
  /// Needs a current GL 3.3 context.
  WorldRenderer(ThemeBook themes, RoadSource roads);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  /// False (with Error) when a shader did not compile.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  /// Works out what the engine's scenes show next in framebuffer `target`, `width` × `height`
  /// pixels; true when that differs from what the last Draw left there.
  bool Prepare(Engine& engine, int width, int height, unsigned target = 0);
  /// Draws what the last Prepare worked out and leaves its target bound for the interface.
  void Draw();
  /// Prepare, then Draw.
  void Draw(Engine& engine, int width, int height, unsigned target = 0);
  /// What the picture on show holds: the last Prepare's frame, drawn by the last Draw.
  const FrameStats& Stats() const { return stats_; }
  /// Draws a still of scene `scene`'s scenery, seen from behind its road's start, into the
  /// `width` × `height` pixels at (x, y) of framebuffer `target`; false when its theme has
  /// no road.
  bool DrawStill(std::string_view scene, unsigned target, int x, int y, int width, int height);

 private:
  // How an item meets what it stands on: drawn in order of the layers, each lifted over
  // the ones before it so coplanar faces never fight for a pixel.
  enum class Layer { Solid, Surface, Decal, Shadow };
  struct Item {
    const Mesh* mesh;
    Mat4 model;
    Rgb tint;
    Rgb emissive{0.f, 0.f, 0.f};
    Layer layer = Layer::Solid;
    friend bool operator==(const Item&, const Item&) = default;
  };
  struct Patch {
    Mesh mesh;
    Layer layer;
  };
  struct View {
    Vec3 position;
    Quat rotation;
    float fov = 60.f, nearPlane = 0.5f, farPlane = 1200.f;
  };

  // Everything a frame's picture follows from, so an unchanged one need not be drawn again.
  struct Frame {
    const Scene* scene = nullptr;
    std::int64_t loads = -1;
    int width = 0, height = 0;
    unsigned target = 0;
    Vec3 eye;
    Mat4 viewProjection, previousViewProjection;
    float nearPlane = 0.f, farPlane = 0.f, fov = 0.f;
    PostSettings settings;
    std::vector<Item> items;
    std::vector<std::pair<std::string, Mat4>> plates;  // each plate's text and face
    bool operator==(const Frame&) const = default;
  };

  static std::vector<Patch> BuildPatches(const Theme& theme, const std::optional<RoadLine>& road,
                                         std::string_view scene);
  void LoadScenery(const Scene& scene, std::int64_t loads);
  // The scenery, the items and the sky from `eye` into the bound framebuffer's viewport.
  void DrawWorld(const Theme& theme, const std::vector<Patch>& scenery,
                 const std::vector<Item>& items, const Mat4& viewProjection, Vec3 eye);
  View FindView(Engine& engine) const;
  void Collect(Engine& engine);
  // A car and its parts; its plate is its child named `plateChild`.
  void AddCar(const GameObject& car, const Visual& visual, std::string_view plateChild);
  void AddShape(const GameObject& o, const Visual& visual);
  const Mesh* Shape(VisualShape shape);

  ThemeBook themes_;
  RoadSource roads_;
  std::string error_;
  std::unique_ptr<Shader> world_, sky_;
  std::unique_ptr<PostEffects> post_;
  std::unique_ptr<CarModel> car_;
  std::unique_ptr<PlateLettering> letters_;
  std::map<VisualShape, Mesh> shapes_;
  std::vector<Patch> scenery_;  // in patches, each skipped when out of view
  const Theme* theme_ = nullptr;
  const Scene* scene_ = nullptr;
  std::int64_t sceneLoads_ = -1;
  Frame next_, drawn_;  // the frame Prepare worked out, the one last drawn
  std::vector<std::pair<float, const Patch*>> visible_;  // this frame's patches, in draw order
  bool hasPrevious_ = false;
  bool hasDrawn_ = false;
  unsigned skyVao_ = 0;
  FrameStats stats_;
};

}  // namespace tdk::render
