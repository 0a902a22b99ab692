#pragma once
// The 3D pass: draws the active scene from its camera, themed by the scene's name, then runs
// the screen passes its post-processing volume asks for.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/car_model.h"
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
  int cars = 0;           ///< car models
  int shapes = 0;         ///< named shapes and boxes
  int drawCalls = 0;      ///< meshes submitted
  int sceneryChunks = 0;  ///< patches of scenery in view
  bool post = false;      ///< a post-processing volume was in force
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

  /// Draws the engine's scenes into framebuffer `target`, `width` × `height` pixels, and
  /// leaves `target` bound for the interface pass.
  void Draw(Engine& engine, int width, int height, unsigned target = 0);
  /// What the last Draw drew.
  const FrameStats& Stats() const { return stats_; }

 private:
  struct Item {
    const Mesh* mesh;
    Mat4 model;
    Rgb tint;
    Rgb emissive{0.f, 0.f, 0.f};
  };
  struct Chunk {  // a patch of the scenery with its bounds, skipped when out of view
    Mesh mesh;
    Vec3 low, high;
  };
  struct View {
    Vec3 position;
    Quat rotation;
    float fov = 60.f, nearPlane = 0.5f, farPlane = 1200.f;
  };

  void Prepare(const Scene& scene, std::int64_t loads);
  View FindView(Engine& engine) const;
  void Collect(Engine& engine);
  void AddCar(const GameObject& car, Rgb paint);
  const Mesh* Shape(const std::string& name);

  ThemeBook themes_;
  RoadSource roads_;
  std::string error_;
  std::unique_ptr<Shader> world_, sky_;
  std::unique_ptr<PostEffects> post_;
  std::unique_ptr<CarModel> car_;
  std::map<std::string, Mesh> shapes_;
  std::vector<Chunk> scenery_;
  const Theme* theme_ = nullptr;
  const Scene* scene_ = nullptr;
  std::int64_t sceneLoads_ = -1;
  std::vector<Item> items_;
  std::vector<std::pair<float, const Chunk*>> visible_;  // this frame's patches, in draw order
  Mat4 previousViewProjection_;
  bool hasPrevious_ = false;
  unsigned skyVao_ = 0;
  FrameStats stats_;
};

}  // namespace tdk::render
