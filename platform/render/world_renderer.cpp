#include "platform/render/world_renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderer.h"
#include "platform/engine/ui.h"
#include "platform/kit/kit.h"
#include "platform/kit/showroom.h"
#include "platform/render/shapes.h"

namespace tdk::render {

namespace {

// Sun and sky light on flat faces, worked out at the corners: a face has one normal, so its
// light is the same all over it. Faces are lit from the side the camera sees (the camera is
// on the same side of a flat face from each of its corners), so a shape's winding never
// darkens it.
constexpr const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uTint;
uniform vec3 uEmissive;
uniform vec3 uCamera;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
out vec3 vWorld;
out vec3 vColour;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec3 n = normalize(mat3(uModel) * aNormal);
  if (dot(n, uCamera - world.xyz) < 0.0) n = -n;
  float sun = max(dot(n, uSun), 0.0);
  vec3 ambient = mix(uGround, uSky, 0.5 + 0.5 * n.y);
  vColour = aColour * uTint * (ambient * 0.6 + vec3(1.0, 0.96, 0.88) * sun * 0.7) + uEmissive;
  gl_Position = uViewProj * world;
}
)";

// Fog with the distance, which a face's corners cannot give for the pixels between them.
constexpr const char* kWorldFragment = R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec3 vColour;
out vec4 fragColor;
uniform vec3 uCamera;
uniform vec3 uFog;
uniform float uFogDensity;
void main() {
  float fog = 1.0 - exp(-uFogDensity * length(uCamera - vWorld));
  fragColor = vec4(mix(vColour, uFog, clamp(fog, 0.0, 1.0)), 1.0);
}
)";

// The view ray of each corner, worked out per corner and blended across the screen.
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
precision highp float;
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uFog;
void main() {
  float up = normalize(vRay).y;
  vec3 c = up > 0.0 ? mix(uHorizon, uSky, sqrt(up)) : uFog;
  fragColor = vec4(c, 1.0);
}
)";

// Shapes that take the size of the object's box volume; the others keep their own size.
bool FitsVolume(const std::string& shape) {
  return shape == "pad" || shape == "arch" || shape == "box";
}

std::uint32_t Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Scenery is cut into square patches this many metres wide, so what is out of view is skipped.
constexpr float kChunk = 96.f;

// True when the box from `low` to `high` lies wholly outside one side of the view.
bool OutOfView(const Mat4& viewProjection, Vec3 low, Vec3 high) {
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    const Vec3 p{(k & 1) ? high.x : low.x, (k & 2) ? high.y : low.y, (k & 4) ? high.z : low.z};
    const Mat4& m = viewProjection;
    float c[4];
    for (int r = 0; r < 4; ++r)
      c[r] = m.at(r, 0) * p.x + m.at(r, 1) * p.y + m.at(r, 2) * p.z + m.at(r, 3);
    outside[0] += c[0] < -c[3];
    outside[1] += c[0] > c[3];
    outside[2] += c[1] < -c[3];
    outside[3] += c[1] > c[3];
    outside[4] += c[2] < -c[3];
    outside[5] += c[2] > c[3];
  }
  for (int side : outside)
    if (side == 8) return true;
  return false;
}

// Splits the scenery's triangles into patches by where they stand.
std::vector<MeshBuilder> Patches(const MeshBuilder& built) {
  std::map<std::pair<int, int>, std::size_t> index;
  std::vector<MeshBuilder> out;
  const auto& v = built.Vertices();
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const float cx = (v[i].px + v[i + 1].px + v[i + 2].px) / 3.f;
    const float cz = (v[i].pz + v[i + 1].pz + v[i + 2].pz) / 3.f;
    const float span =
        std::max({std::fabs(v[i].px - v[i + 1].px), std::fabs(v[i].px - v[i + 2].px),
                  std::fabs(v[i].pz - v[i + 1].pz), std::fabs(v[i].pz - v[i + 2].pz)});
    // Triangles wider than a patch (the ground) go in a patch of their own.
    const std::pair<int, int> cell = span > kChunk
                                         ? std::pair{INT_MAX, INT_MAX}
                                         : std::pair{static_cast<int>(std::floor(cx / kChunk)),
                                                     static_cast<int>(std::floor(cz / kChunk))};
    auto [it, fresh] = index.emplace(cell, out.size());
    if (fresh) out.emplace_back();
    for (std::size_t k = i; k < i + 3; ++k) out[it->second].Append(v[k]);
  }
  return out;
}

Mat4 FlipZ() {
  Mat4 m;
  m.at(2, 2) = -1.f;
  return m;
}

// A colour for a car nobody painted: the same car keeps it.
Rgb StockPaint(std::string_view name) {
  static const Rgb kStock[] = {{0.8f, 0.1f, 0.1f},   {0.1f, 0.3f, 0.8f},   {0.95f, 0.75f, 0.1f},
                               {0.1f, 0.6f, 0.3f},   {0.9f, 0.9f, 0.92f},  {0.55f, 0.2f, 0.7f},
                               {0.95f, 0.45f, 0.1f}, {0.15f, 0.15f, 0.17f}};
  return kStock[Hash(name) % (sizeof kStock / sizeof kStock[0])];
}

}  // namespace

WorldRenderer::WorldRenderer(ThemeBook themes, RoadSource roads)
    : themes_(std::move(themes)),
      roads_(std::move(roads)),
      world_(std::make_unique<Shader>(kWorldVertex, kWorldFragment)),
      sky_(std::make_unique<Shader>(kSkyVertex, kSkyFragment)),
      post_(std::make_unique<PostEffects>()),
      car_(std::make_unique<CarModel>()) {
  if (!world_->Ok()) error_ = "world shader: " + world_->Error();
  if (!sky_->Ok()) error_ += "sky shader: " + sky_->Error();
  if (!post_->Ok()) error_ += post_->Error();
  try {
    letters_ = std::make_unique<PlateLettering>();
    if (!letters_->Ok()) error_ += "plate shader: " + letters_->Error();
  } catch (const std::runtime_error& e) {
    error_ += std::string("plates: ") + e.what();
  }
  glGenVertexArrays(1, &skyVao_);
}

WorldRenderer::~WorldRenderer() {
  if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
}

const Mesh* WorldRenderer::Shape(const std::string& name) {
  auto it = shapes_.find(name);
  if (it == shapes_.end()) {
    const MeshBuilder built = BuildShape(name);
    if (built.Empty()) return nullptr;
    it = shapes_.emplace(name, Mesh(built)).first;
  }
  return &it->second;
}

void WorldRenderer::LoadScenery(const Scene& scene, std::int64_t loads) {
  if (&scene == scene_ && loads == sceneLoads_) return;
  scene_ = &scene;
  sceneLoads_ = loads;
  theme_ = &themes_.For(scene.Name());
  const std::optional<RoadLine> road =
      roads_ && !theme_->track.empty() ? roads_(theme_->track) : std::nullopt;
  scenery_.clear();
  for (const MeshBuilder& patch : Patches(BuildScenery(*theme_, road, Hash(scene.Name()))))
    scenery_.emplace_back(patch);
  hasPrevious_ = false;  // a new scene is a cut: nothing to blur against
}

WorldRenderer::View WorldRenderer::FindView(Engine& engine) const {
  View view;
  const Camera* lens = Camera::Main(engine);
  GameObject* eye = engine.FindWithTag("VHKCam");  // the race and arena rig moves the view
  if (eye == nullptr) eye = engine.FindWithTag("MainCamera");
  if (eye == nullptr) {
    view.position = {0.f, 3.f, -12.f};
    view.rotation = Quat::Euler({8.f, 0.f, 0.f});
    return view;
  }
  if (const Camera* own = eye->GetComponent<Camera>()) lens = own;
  if (lens != nullptr) {
    view.fov = lens->fieldOfView;
    view.nearPlane = std::max(0.1f, lens->nearClipPlane);
    view.farPlane = std::max(view.nearPlane + 1.f, std::min(lens->farClipPlane, 2000.f));
  }
  const WorldPose pose = eye->transform().World();
  view.position = pose.position;
  view.rotation = pose.rotation;
  return view;
}

void WorldRenderer::AddCar(const GameObject& car, Rgb paint) {
  const WorldPose pose = car.transform().World();
  const Mat4 body = Mat4::Pose(pose.position, pose.rotation, pose.scale);
  const Rgb white{1.f, 1.f, 1.f};
  std::vector<Item>& items = next_.items;
  items.push_back({&car_->paint, body, paint});
  items.push_back({&car_->trim, body, white});
  const auto* vehicle = car.GetComponent<kit::Vehicle>();
  const bool lit = vehicle != nullptr && vehicle->dashboard.headlights;
  items.push_back({&car_->headlights, body, lit ? white : Rgb{0.75f, 0.75f, 0.7f},
                   lit ? Rgb{0.9f, 0.9f, 0.75f} : Rgb{0.f, 0.f, 0.f}});
  for (std::size_t i = 0; i < 4; ++i) {
    const kit::WheelState w = vehicle != nullptr ? vehicle->wheels[i] : kit::WheelState{};
    const Vec3 centre = CarModel::kWheelCentres[i] + Vec3{0.f, w.compression, 0.f};
    const Quat turn =
        Quat::AngleAxis(w.steer, {0.f, 1.f, 0.f}) * Quat::AngleAxis(w.spin, {1.f, 0.f, 0.f});
    items.push_back({&car_->wheel, body * Mat4::Pose(centre, turn), white});
  }
  if (const GameObject* plate = car.FindChild("Plate")) {
    const WorldPose at = plate->transform().World();
    const Mat4 rear = Mat4::Pose(at.position, at.rotation, at.scale);
    items.push_back({&car_->plate, rear, white});
    // The front plate is the rear one turned round to the other end of the car.
    const Transform& local = plate->transform();
    const Mat4 front =
        body * Mat4::Pose({-local.localPosition.x, local.localPosition.y, -local.localPosition.z},
                          Quat::AngleAxis(180.f, {0.f, 1.f, 0.f}) * local.localRotation,
                          local.localScale);
    items.push_back({&car_->plate, front, white});
    const auto* text = plate->GetComponent<ui::Text>();
    if (text != nullptr && text->Enabled() && plate->ActiveSelf() && !text->text.empty()) {
      const Mat4 face = Mat4::Pose(CarModel::kPlateFace, {},
                                   {CarModel::kPlateFaceWidth, CarModel::kPlateFaceHeight, 1.f});
      next_.plates.emplace_back(text->text, rear * face);
      next_.plates.emplace_back(text->text, front * face);
    }
  }
  ++stats_.cars;
}

void WorldRenderer::Collect(Engine& engine) {
  const Theme& theme = *theme_;
  auto visit = [&](const GameObject& o) {
    if (!o.ActiveSelf() || o.Layer() == GameObject::kUiLayer) return false;
    if (o.GetComponent<kit::Vehicle>() != nullptr) {
      const Renderer* own = o.GetComponent<Renderer>();
      AddCar(o, own != nullptr ? Rgb::From(own->material.color) : StockPaint(o.Name()));
      return false;
    }
    if (const auto* mesh = o.GetComponent<kit::MeshRenderer>()) {
      // A stand shows one car: the first painted body under a parent covers its siblings.
      const GameObject* parent = o.Parent();
      bool covered = false;
      if (parent != nullptr) {
        for (const auto& sibling : parent->Children()) {
          if (sibling.get() == &o) break;
          if (sibling->ActiveSelf() && sibling->GetComponent<kit::MeshRenderer>() != nullptr)
            covered = true;
        }
      }
      if (!covered) AddCar(o, Rgb::From(mesh->material.color));
      return false;
    }
    const WorldPose pose = o.transform().World();
    std::string shape = themes_.ShapeForPath(o.Path());
    Rgb colour = theme.prop;
    Vec3 size = pose.scale;
    const BoxCollider* box = o.GetComponent<BoxCollider>();
    Vec3 centre;
    if (shape == "car") {
      AddCar(o, theme.prop);
      return true;
    }
    if (shape.empty() && o.Parent() != nullptr && themes_.IsFigureGroup(o.Parent()->Name())) {
      shape = "figure";
      colour =
          theme.palette.empty() ? theme.prop : theme.palette[Hash(o.Name()) % theme.palette.size()];
    }
    if (const Renderer* r = o.GetComponent<Renderer>(); shape.empty() && r != nullptr) {
      shape = themes_.ShapeForMaterial(r->material.name);
      if (shape.empty()) shape = "box";
      colour = Rgb::From(r->material.color);
    }
    if (shape.empty()) shape = themes_.ShapeForTag(o.Tag());
    if (shape.empty() && box != nullptr && !box->isTrigger) shape = "box";
    if (!shape.empty()) {
      if (box != nullptr && FitsVolume(shape)) {
        size = box->size * pose.scale;
        centre = box->center * pose.scale;
      }
      if (const Mesh* mesh = Shape(shape)) {
        const Vec3 at = pose.position + pose.rotation * centre;
        next_.items.push_back({mesh, Mat4::Pose(at, pose.rotation, size), colour});
        ++stats_.shapes;
      }
    }
    return true;
  };
  if (Scene* active = engine.ActiveScene())
    for (const auto& root : active->Roots()) root->Walk(visit);
  for (const auto& root : engine.PersistentScene().Roots()) root->Walk(visit);
}

bool WorldRenderer::Prepare(Engine& engine, int width, int height, unsigned target) {
  // What is on show; the draw counts stay those of the last picture drawn until the next.
  stats_.cars = stats_.shapes = 0;
  stats_.post = false;
  Frame& f = next_;
  f.items.clear();
  f.plates.clear();
  f.width = std::max(width, 1);
  f.height = std::max(height, 1);
  f.target = target;
  const Scene* scene = Ok() ? engine.ActiveScene() : nullptr;
  f.scene = scene;
  f.loads = scene != nullptr ? engine.SceneLoads() : -1;
  if (scene != nullptr) {
    LoadScenery(*scene, f.loads);
    const Theme& theme = *theme_;
    View view = FindView(engine);
    // Past where the fog hides everything there is nothing to draw.
    if (theme.fogDensity > 0.f)
      view.farPlane =
          std::min(view.farPlane, std::max(view.nearPlane + 1.f, 4.6f / theme.fogDensity));
    const float aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
    const Mat4 projection = Mat4::Perspective(view.fov, aspect, view.nearPlane, view.farPlane);
    f.eye = view.position;
    f.nearPlane = view.nearPlane;
    f.farPlane = view.farPlane;
    f.fov = view.fov;
    f.viewProjection = projection * FlipZ() * Mat4::InversePose(view.position, view.rotation);
    f.previousViewProjection = hasPrevious_ ? drawn_.viewProjection : f.viewProjection;
    Collect(engine);
    f.settings = {};
    const auto* volume = engine.FindObjectOfType<PostProcessVolume>();
    if (volume != nullptr && volume->IsActiveAndEnabled()) {
      const float w = std::clamp(volume->weight, 0.f, 1.f);
      auto strength = [w](const EffectSetting& e) {
        return e.active ? std::clamp(e.intensity, 0.f, 1.f) * w : 0.f;
      };
      f.settings = {strength(volume->ambientOcclusion), strength(volume->motionBlur),
                    strength(volume->vignette)};
      stats_.post = true;
    }
  }
  return !hasDrawn_ || !(f == drawn_);
}

void WorldRenderer::Draw(Engine& engine, int width, int height, unsigned target) {
  Prepare(engine, width, height, target);
  Draw();
}

void WorldRenderer::Draw() {
  const Frame& f = next_;
  stats_.drawCalls = stats_.sceneryChunks = 0;
  drawn_ = f;
  hasDrawn_ = true;
  if (f.scene == nullptr) {
    glBindFramebuffer(GL_FRAMEBUFFER, f.target);
    glViewport(0, 0, f.width, f.height);
    glClearColor(0.05f, 0.05f, 0.07f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const Theme& theme = *theme_;
  const Mat4& viewProjection = f.viewProjection;
  const PostSettings& settings = f.settings;
  // With every effect off the world goes straight into the target: no pass to pay for.
  const bool screenPasses =
      settings.ambientOcclusion > 0.f || settings.motionBlur > 0.f || settings.vignette > 0.f;
  if (screenPasses) {
    post_->BeginWorld(f.width, f.height);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, f.target);
    glViewport(0, 0, f.width, f.height);
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  world_->Use();
  world_->Set("uViewProj", viewProjection);
  world_->Set("uCamera", f.eye);
  // From behind the cameras, which mostly look along +z.
  const Vec3 sun{0.4f, 0.8f, -0.45f};
  world_->Set("uSun", sun * (1.f / sun.Length()));
  world_->Set("uSky", Vec3{theme.sky.r, theme.sky.g, theme.sky.b});
  world_->Set("uGround", Vec3{theme.ground.r, theme.ground.g, theme.ground.b});
  world_->Set("uFog", Vec3{theme.fog.r, theme.fog.g, theme.fog.b});
  world_->Set("uFogDensity", theme.fogDensity);
  auto submit = [&](const Mesh& mesh, const Mat4& model, Rgb tint, Rgb emissive) {
    world_->Set("uModel", model);
    world_->Set("uTint", Vec3{tint.r, tint.g, tint.b});
    world_->Set("uEmissive", Vec3{emissive.r, emissive.g, emissive.b});
    mesh.Draw();
    ++stats_.drawCalls;
  };
  // Near to far, so hidden pixels fail the depth test before they are shaded: the objects,
  // then the patches by distance, the ground's wide patch last.
  for (const Item& item : f.items) {
    if (OutOfView(viewProjection * item.model, item.mesh->Low(), item.mesh->High())) continue;
    submit(*item.mesh, item.model, item.tint, item.emissive);
  }
  visible_.clear();
  for (const Mesh& chunk : scenery_) {
    if (OutOfView(viewProjection, chunk.Low(), chunk.High())) continue;
    const Vec3 centre = (chunk.Low() + chunk.High()) * 0.5f;
    const Vec3 size = chunk.High() - chunk.Low();
    const float order = std::max(size.x, size.z) > 2.f * kChunk ? 1e30f : (centre - f.eye).Length();
    visible_.emplace_back(order, &chunk);
  }
  std::sort(visible_.begin(), visible_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, chunk] : visible_) {
    submit(*chunk, {}, {1.f, 1.f, 1.f}, {0.f, 0.f, 0.f});
    ++stats_.sceneryChunks;
  }
  for (const auto& [text, face] : f.plates) letters_->Add(text, face);
  stats_.drawCalls += letters_->Draw(viewProjection, f.eye,
                                     {{theme.fog.r, theme.fog.g, theme.fog.b}, theme.fogDensity});
  stats_.letteredPlates = letters_->Lettered();
  stats_.platePictures = letters_->Made();

  // The sky last, only where nothing was drawn, so its pixels are shaded once.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky_->Use();
  sky_->Set("uInvViewProj", viewProjection.Inverse());
  sky_->Set("uSky", Vec3{theme.sky.r, theme.sky.g, theme.sky.b});
  sky_->Set("uHorizon", Vec3{theme.horizon.r, theme.horizon.g, theme.horizon.b});
  sky_->Set("uFog", Vec3{theme.fog.r, theme.fog.g, theme.fog.b});
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);

  if (screenPasses) {
    const PostCamera camera{viewProjection, f.previousViewProjection, f.nearPlane, f.farPlane,
                            f.fov};
    post_->Finish(f.target, settings, camera);
  }
  hasPrevious_ = true;
  glBindVertexArray(0);
}

}  // namespace tdk::render
