/*
 * Draws the 3D picture of the active scene: scenery, cars, shapes, sky, plate lettering and screen
 * effects. Prepare reads the engine into next_ (camera, meshes to draw, effect strengths) and
 * tells whether that differs from drawn_; Draw without arguments copies next_ to drawn_ and issues
 * the GL calls, so Prepare must come first. Both need the GL context current, because Prepare may
 * build meshes. Scenery is kept until the scene or its load count changes. DrawStill is a side
 * path that builds a scene's scenery afresh and joins the live picture at DrawWorld.
 */
#include "platform/render/world_renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/post_process_volume.h"
#include "platform/engine/renderer.h"
#include "platform/engine/ui.h"
#include "platform/engine/visual.h"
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
uniform vec3 uSunColour;
uniform float uSkyLight;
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
  vColour = aColour * uTint * (ambient * uSkyLight + uSunColour * sun) + uEmissive;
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
uniform float uAlpha;
void main() {
  float fog = 1.0 - exp(-uFogDensity * length(uCamera - vWorld));
  fragColor = vec4(mix(vColour, uFog, clamp(fog, 0.0, 1.0)), uAlpha);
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

// The square root makes the sky colour take over quickly above the horizon: at up = 0.25 the blend
// is already half way. Rays at or below the horizon get the fog colour, so the far ground fades
// into it without a seam. The disc's limits are cosines, full within about 1.6 degrees of the sun
// and gone by about 2.1, which holds only while uSun has unit length.
constexpr const char* kSkyFragment = R"(#version 330 core
precision highp float;
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uFog;
uniform vec3 uSun;
uniform vec3 uSunColour;
void main() {
  vec3 ray = normalize(vRay);
  float up = ray.y;
  vec3 c = up > 0.0 ? mix(uHorizon, uSky, sqrt(up)) : uFog;
  // The sun's disc with a glow round it, over the gradient.
  float toward = max(dot(ray, uSun), 0.0);
  c += uSunColour * (smoothstep(0.9993, 0.9996, toward) * 0.8 + pow(toward, 48.0) * 0.25);
  fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// 32-bit FNV-1a: the same name gives the same number on every run, which keeps choices made from
// it steady. The cast stops bytes above 127 from being sign-extended into the upper bits.
std::uint32_t Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Scenery is cut into square patches this many metres wide, so what is out of view is skipped.
constexpr float kChunk = 96.f;

// True when the box from `low` to `high` lies wholly outside one side of the view.
bool OutOfView(const Mat4& viewProjection, Vec3 low, Vec3 high) {
  // Counts, for each of the six clip planes, how many corners of the box lie beyond it.
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    const Vec3 p{(k & 1) ? high.x : low.x, (k & 2) ? high.y : low.y, (k & 4) ? high.z : low.z};
    const Mat4& m = viewProjection;
    float c[4];
    for (int r = 0; r < 4; ++r)
      c[r] = m.at(r, 0) * p.x + m.at(r, 1) * p.y + m.at(r, 2) * p.z + m.at(r, 3);
    // Tested in clip space before the divide by w, so corners behind the camera need no special
    // case. With w = 10, an x of -12 is past the left side and an x of 8 is inside.
    outside[0] += c[0] < -c[3];
    outside[1] += c[0] > c[3];
    outside[2] += c[1] < -c[3];
    outside[3] += c[1] > c[3];
    outside[4] += c[2] < -c[3];
    outside[5] += c[2] > c[3];
  }
  // Only a plane with all eight corners beyond it proves the box unseen. A box that misses the
  // view diagonally past a corner is kept, which costs a draw but never drops something visible.
  for (int side : outside)
    if (side == 8) return true;
  return false;
}

// Splits the scenery's triangles into patches by where they stand.
std::vector<MeshBuilder> Patches(const MeshBuilder& built) {
  // Maps a grid cell to its place in `out`, so patches come out in the order their first triangle
  // appears.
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
    // Floor rather than a plain cast keeps cells even across zero: a centre at x = -10 gives cell
    // -1, where a cast would give 0 and join it to the patch on the other side. The wide
    // triangles' key of INT_MAX lies far beyond the cells of real positions.
    auto [it, fresh] = index.emplace(cell, out.size());
    if (fresh) out.emplace_back();
    for (std::size_t k = i; k < i + 3; ++k) out[it->second].Append(v[k]);
  }
  return out;
}

// Camera poses look along +Z while an OpenGL projection looks down -Z; this mirror goes between
// the two. It also reverses triangle winding on screen, which does no harm while face culling
// stays off.
Mat4 FlipZ() {
  Mat4 m;
  m.at(2, 2) = -1.f;
  return m;
}

// The direction towards the sun of a theme.
Vec3 SunDirection(const Theme& theme) {
  // Angles are in degrees: a height of 90 gives straight up (0, 1, 0), and height 0 with turn 90
  // gives (1, 0, 0). The result has unit length by construction, and the shaders use it without
  // normalising.
  constexpr float kRadians = 0.0174532925f;
  const float h = theme.sunHeight * kRadians, t = theme.sunTurn * kRadians;
  return {std::sin(t) * std::cos(h), std::sin(h), std::cos(t) * std::cos(h)};
}

Vec3 Rgb3(Rgb c) { return {c.r, c.g, c.b}; }

// The colour of an object's own material, for a visual painted by another object.
std::optional<Rgb> MaterialColour(const GameObject& o) {
  // The kit's own renderer wins when an object carries both kinds. With neither, the empty result
  // lets the caller fall back to the visual's colour.
  if (const auto* body = o.GetComponent<kit::MeshRenderer>())
    return Rgb::From(body->material.color);
  if (const auto* renderer = o.GetComponent<Renderer>()) return Rgb::From(renderer->material.color);
  return std::nullopt;
}

}  // namespace

// Problems are gathered in error_ rather than thrown, so one run reports every shader that failed.
// It needs a current GL context, as the shaders and the vertex array are made here.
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
  // The lettering can throw while it is built; letters_ then stays empty and the reason joins the
  // other errors.
  try {
    letters_ = std::make_unique<PlateLettering>();
    if (!letters_->Ok()) error_ += "plate shader: " + letters_->Error();
  } catch (const std::runtime_error& e) {
    error_ += std::string("plates: ") + e.what();
  }
  // The sky makes its corners from gl_VertexID and reads no buffers, but a core profile still
  // refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &skyVao_);
}

WorldRenderer::~WorldRenderer() {
  if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
}

// Builds each shape's mesh on first use and keeps it. Draw items hold the returned pointer from
// Prepare until Draw, so an entry must not be dropped in between. A shape without geometry gives
// nullptr and is not stored.
const Mesh* WorldRenderer::Shape(VisualShape shape) {
  auto it = shapes_.find(shape);
  if (it == shapes_.end()) {
    const MeshBuilder built = BuildShape(shape);
    if (built.Empty()) return nullptr;
    it = shapes_.emplace(shape, Mesh(built)).first;
  }
  return &it->second;
}

// Cuts the three parts of the scenery into patches, each tagged with the layer that decides its
// turn and depth offset in DrawWorld. An empty part simply adds none.
std::vector<WorldRenderer::Patch> WorldRenderer::BuildPatches(const Theme& theme,
                                                              const std::optional<RoadLine>& road,
                                                              std::string_view scene) {
  std::vector<Patch> out;
  const Scenery built = BuildScenery(theme, road, Hash(scene));
  for (const auto& [part, layer] :
       {std::pair{&built.solid, Layer::Solid}, std::pair{&built.surface, Layer::Surface},
        std::pair{&built.markings, Layer::Decal}})
    for (const MeshBuilder& patch : Patches(*part)) out.push_back({Mesh(patch), layer});
  return out;
}

// Paints one picture of a scene that need not be loaded, into a rectangle of `target`. The patches
// are local, so scenery_, theme_ and the frame records are left alone. It returns false before
// touching the framebuffer when the scene has no road of at least two points.
bool WorldRenderer::DrawStill(std::string_view scene, unsigned target, int x, int y, int width,
                              int height) {
  if (!Ok()) return false;
  const Theme& theme = themes_.For(scene);
  const std::optional<RoadLine> road =
      roads_ && !theme.track.empty() ? roads_(theme.track) : std::nullopt;
  if (!road || road->points.size() < 2) return false;
  const std::vector<Patch> patches = BuildPatches(theme, road, scene);
  // From behind and above the start, looking down the road.
  const Vec3 start = road->points[0];
  // Aims at the fourth point, or the last one on a shorter road, and then drops the height so that
  // a slope at the start does not tilt the direction.
  Vec3 ahead = road->points[std::min<std::size_t>(3, road->points.size() - 1)] - start;
  ahead.y = 0.f;
  // The lower bound avoids a division by zero when those two points coincide on the ground plane.
  ahead = ahead * (1.f / std::max(ahead.Length(), 1e-3f));
  const Vec3 eye = start - ahead * 16.f + Vec3{0.f, 8.f, 0.f};
  // The eye stands 16 back and 8 up and looks at a point 50 ahead at the start's height: 8 down
  // over 66 along, about 7 degrees.
  const Quat look = Quat::LookRotation(start + ahead * 50.f - eye);
  // exp(-4.6) is about 0.01, so at this distance the fog covers 99% of a surface's colour. A
  // density of 0.01 puts the far plane at 460; without fog it stays at 1200.
  const float farPlane =
      theme.fogDensity > 0.f ? std::min(1200.f, 4.6f / theme.fogDensity) : 1200.f;
  const Mat4 viewProjection =
      Mat4::Perspective(50.f, static_cast<float>(width) / static_cast<float>(height), 0.5f,
                        farPlane) *
      FlipZ() * Mat4::InversePose(eye, look);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(x, y, width, height);
  // glClear ignores the viewport and obeys the scissor box, so without this DrawWorld would wipe
  // the depth of the whole target.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  DrawWorld(theme, patches, {}, viewProjection, eye);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  return true;
}

void WorldRenderer::LoadScenery(const Scene& scene, std::int64_t loads) {
  // The address alone is not enough, since a scene loaded later may sit where an old one was; the
  // load count tells them apart.
  if (&scene == scene_ && loads == sceneLoads_) return;
  scene_ = &scene;
  sceneLoads_ = loads;
  theme_ = &themes_.For(scene.Name());
  const std::optional<RoadLine> road =
      roads_ && !theme_->track.empty() ? roads_(theme_->track) : std::nullopt;
  scenery_.clear();
  const Scenery built = BuildScenery(*theme_, road, Hash(scene.Name()));
  for (const auto& [part, layer] :
       {std::pair{&built.solid, Layer::Solid}, std::pair{&built.surface, Layer::Surface},
        std::pair{&built.markings, Layer::Decal}})
    for (const MeshBuilder& patch : Patches(*part)) scenery_.push_back({Mesh(patch), layer});
  hasPrevious_ = false;  // a new scene is a cut: nothing to blur against
}

// Position and rotation come from the tagged object, the lens from its own Camera if it has one,
// else from the main camera. With neither tag present, a fixed view is returned and the lens is
// ignored.
WorldRenderer::View WorldRenderer::FindView(Engine& engine) const {
  View view;
  const Camera* lens = Camera::Main(engine);
  // The race's and the arena's camera rig moves the view.
  GameObject* eye = engine.FindWithTag(kit::NamesOf(engine).cameraRigTag);
  if (eye == nullptr) eye = engine.FindWithTag("MainCamera");
  if (eye == nullptr) {
    view.position = {0.f, 3.f, -12.f};
    view.rotation = Quat::Euler({8.f, 0.f, 0.f});
    return view;
  }
  if (const Camera* own = eye->GetComponent<Camera>()) lens = own;
  if (lens != nullptr) {
    view.fov = lens->fieldOfView;
    // Keeps the depth range usable whatever the camera says: near 0.01 and far 5000 become 0.1 and
    // 2000, and a far plane of 0 becomes 1.1.
    view.nearPlane = std::max(0.1f, lens->nearClipPlane);
    view.farPlane = std::max(view.nearPlane + 1.f, std::min(lens->farClipPlane, 2000.f));
  }
  const WorldPose pose = eye->transform().World();
  view.position = pose.position;
  view.rotation = pose.rotation;
  return view;
}

// Queues a car's parts, in view or not, as DrawWorld culls them one by one later. Wheels and front
// plate are placed in the car's space; the shadow and rear plate have world poses of their own.
void WorldRenderer::AddCar(const GameObject& car, const Visual& visual,
                           std::string_view plateChild) {
  const WorldPose pose = car.transform().World();
  const Mat4 body = Mat4::Pose(pose.position, pose.rotation, pose.scale);
  const Rgb white{1.f, 1.f, 1.f}, none{0.f, 0.f, 0.f};
  const GameObject* painter = visual.paint.get();
  const Rgb paint = painter != nullptr ? MaterialColour(*painter).value_or(Rgb::From(visual.color))
                                       : Rgb::From(visual.color);
  const CarModel::Body& model = car_->For(visual.body);
  // The counts of cars in view go by the painted body's box alone, so a car with just a wheel
  // showing may not count.
  if (!OutOfView(next_.viewProjection * body, model.paint.Low(), model.paint.High())) {
    ++stats_.carsInView;
    const auto* player = car.GetComponent<kit::PlayerDriver>();
    stats_.playerInView = stats_.playerInView || (player != nullptr && player->Enabled());
  }
  std::vector<Item>& items = next_.items;
  items.push_back({&model.paint, body, paint});
  items.push_back({&model.trim, body, white});
  const auto* vehicle = car.GetComponent<kit::Vehicle>();
  const bool lit = vehicle != nullptr && vehicle->dashboard.headlights;
  items.push_back({&model.headlights, body, lit ? white : Rgb{0.75f, 0.75f, 0.7f},
                   lit ? Rgb{0.9f, 0.9f, 0.75f} : none});
  for (std::size_t i = 0; i < 4; ++i) {
    const kit::WheelState w = vehicle != nullptr ? vehicle->wheels[i] : kit::WheelState{};
    const Vec3 centre = CarModel::kWheelCentres[i] + Vec3{0.f, w.compression, 0.f};
    // The right-hand turn applies first: the wheel spins on its axle, then the spinning wheel is
    // steered. The other way round, the steering axis would tumble with the spin.
    const Quat turn =
        Quat::AngleAxis(w.steer, {0.f, 1.f, 0.f}) * Quat::AngleAxis(w.spin, {1.f, 0.f, 0.f});
    items.push_back({&car_->wheel, body * Mat4::Pose(centre, turn), white});
  }
  // The shadow lies flat under the car whichever way the body leans.
  const Vec3 ahead = pose.rotation * Vec3{0.f, 0.f, 1.f};
  // Keeps only the yaw, in degrees: facing (1, 0, 0) gives 90. Pitch and roll are lost on purpose,
  // as they would tip the shadow into the road.
  const Quat heading = Quat::AngleAxis(std::atan2(ahead.x, ahead.z) * 57.2957795f, {0.f, 1.f, 0.f});
  items.push_back(
      {&car_->shadow, Mat4::Pose(pose.position, heading, pose.scale), none, none, Layer::Shadow});
  ++stats_.shadows;
  // An empty path would find the car itself.
  const GameObject* plate = plateChild.empty() ? nullptr : car.FindChild(plateChild);
  if (plate != nullptr) {
    const WorldPose at = plate->transform().World();
    const Mat4 rear = Mat4::Pose(at.position, at.rotation, at.scale);
    items.push_back({&car_->plate, rear, white});
    // The front plate is the rear one turned round to the other end of the car.
    const Transform& local = plate->transform();
    // Negating x and z and turning by 180 degrees moves a plate at (0, 0.5, -2) to (0, 0.5, 2),
    // facing the other way. It uses the plate's local pose against the car's, so the plate must be
    // a direct child of the car.
    const Mat4 front =
        body * Mat4::Pose({-local.localPosition.x, local.localPosition.y, -local.localPosition.z},
                          Quat::AngleAxis(180.f, {0.f, 1.f, 0.f}) * local.localRotation,
                          local.localScale);
    items.push_back({&car_->plate, front, white});
    const auto* text = plate->GetComponent<ui::Text>();
    if (text != nullptr && text->Enabled() && plate->ActiveSelf() && !text->text.empty()) {
      const Mat4 face = Mat4::Pose(CarModel::kPlateFace, {},
                                   {CarModel::kPlateFaceWidth, CarModel::kPlateFaceHeight, 1.f});
      // Both plates carry the same text; each face matrix sets the lettering area within its plate
      // first, then places it in the world.
      next_.plates.emplace_back(text->text, rear * face);
      next_.plates.emplace_back(text->text, front * face);
    }
  }
  ++stats_.cars;
}

void WorldRenderer::AddShape(const GameObject& o, const Visual& visual) {
  const Mesh* mesh = Shape(visual.shape);
  if (mesh == nullptr) return;
  const Theme& theme = *theme_;
  const Rgb own = Rgb::From(visual.color);
  Rgb tint = own, glow{0.f, 0.f, 0.f};
  switch (visual.material) {
    case VisualMaterial::Own: break;
    case VisualMaterial::Glow:
      // Part of the colour is given off whatever the light. For a channel of 0.5 on a white
      // vertex, full shade still leaves 0.275, and a light of 1 brings it to 0.575.
      glow = own * 0.55f;
      tint = own * 0.6f;
      break;
    case VisualMaterial::Ground: tint = theme.ground; break;
    case VisualMaterial::Barrier: tint = theme.barrier; break;
    case VisualMaterial::Prop: tint = theme.prop; break;
    case VisualMaterial::Marking: tint = theme.marking; break;
    case VisualMaterial::Crowd:
      // Chosen by name, so a figure keeps its colour from frame to frame; a random pick would also
      // make Prepare see a change each time. The empty check comes first because the remainder by
      // zero is undefined.
      tint =
          theme.palette.empty() ? theme.prop : theme.palette[Hash(o.Name()) % theme.palette.size()];
      break;
  }
  const WorldPose pose = o.transform().World();
  // The offset is scaled and then turned with the object: a centre of (0, 1, 0) at scale 2 lifts
  // an upright shape by 2.
  const Vec3 at = pose.position + pose.rotation * (visual.center * pose.scale);
  next_.items.push_back({mesh, Mat4::Pose(at, pose.rotation, visual.size * pose.scale), tint, glow,
                         visual.layer == VisualLayer::Decal ? Layer::Decal : Layer::Solid});
  ++stats_.shapes;
}

void WorldRenderer::Collect(Engine& engine) {
  // Only what carries a visual is seen; a car draws its own parts, so its children are its.
  const std::string& plateChild = kit::NamesOf(engine).plateChild;
  auto visit = [&](const GameObject& o) {
    // Returning false ends the walk below this object, so hiding a parent hides its whole branch.
    if (!o.ActiveSelf() || o.Layer() == GameObject::kUiLayer) return false;
    const Visual* visual = o.GetComponent<Visual>();
    // An object without a visual, or with it switched off, still lets its children be visited.
    if (visual == nullptr || !visual->Enabled()) return true;
    if (visual->shape == VisualShape::Car) {
      AddCar(o, *visual, plateChild);
      return false;
    }
    AddShape(o, *visual);
    return true;
  };
  if (Scene* active = engine.ActiveScene())
    for (const auto& root : active->Roots()) root->Walk(visit);
  for (const auto& root : engine.PersistentScene().Roots()) root->Walk(visit);
}

// Lays out the next picture without drawing it. Calling it repeatedly is fine, since each call
// refills next_ and compares it with what was last drawn, not with what was last laid out.
bool WorldRenderer::Prepare(Engine& engine, int width, int height, unsigned target) {
  // What is on show; the draw counts stay those of the last picture drawn until the next.
  stats_.cars = stats_.carsInView = stats_.shapes = stats_.shadows = 0;
  stats_.playerInView = false;
  stats_.post = false;
  Frame& f = next_;
  f.items.clear();
  f.plates.clear();
  // A minimised window can report 0 by 0; at least one pixel keeps the aspect ratio below from
  // dividing by zero.
  f.width = std::max(width, 1);
  f.height = std::max(height, 1);
  f.target = target;
  // If setup failed the scene stays null, and Draw then clears the target without using any
  // shader.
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
    // Motion blur compares with the camera of the last drawn frame. After a scene change both
    // matrices are the same, so nothing appears to have moved.
    f.previousViewProjection = hasPrevious_ ? drawn_.viewProjection : f.viewProjection;
    Collect(engine);
    // Cleared first, so effects go out when the volume is removed or disabled.
    f.settings = {};
    const auto* volume = engine.FindObjectOfType<PostProcessVolume>();
    if (volume != nullptr && volume->IsActiveAndEnabled()) {
      // Intensity and weight are each held to 0 to 1: intensity 0.8 at weight 0.5 gives 0.4, and
      // intensity 3 at weight 1 gives 1.
      const float w = std::clamp(volume->weight, 0.f, 1.f);
      auto strength = [w](const EffectSetting& e) {
        return e.active ? std::clamp(e.intensity, 0.f, 1.f) * w : 0.f;
      };
      f.settings = {strength(volume->ambientOcclusion), strength(volume->motionBlur),
                    strength(volume->vignette)};
      stats_.post = true;
    }
  }
  // Until something has been drawn the answer is true, as there is nothing to compare with.
  return !hasDrawn_ || !(f == drawn_);
}

void WorldRenderer::Draw(Engine& engine, int width, int height, unsigned target) {
  Prepare(engine, width, height, target);
  Draw();
}

// Draws scenery, items and sky into whatever framebuffer and viewport the caller has bound. The
// colour is not cleared, because the sky fills each pixel the geometry leaves open.
void WorldRenderer::DrawWorld(const Theme& theme, const std::vector<Patch>& scenery,
                              const std::vector<Item>& items, const Mat4& viewProjection,
                              Vec3 eye) {
  glClear(GL_DEPTH_BUFFER_BIT);
  // Winding is not relied on: the vertex shader turns normals towards the camera, so both sides of
  // a face are drawn and lit.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  world_->Use();
  world_->Set("uViewProj", viewProjection);
  world_->Set("uCamera", eye);
  const Vec3 sun = SunDirection(theme);
  world_->Set("uSun", sun);
  world_->Set("uSunColour", Rgb3(theme.sun));
  world_->Set("uSkyLight", theme.skyLight);
  world_->Set("uSky", Rgb3(theme.sky));
  world_->Set("uGround", Rgb3(theme.ground));
  world_->Set("uFog", Rgb3(theme.fog));
  world_->Set("uFogDensity", theme.fogDensity);
  world_->Set("uAlpha", 1.f);
  auto submit = [&](const Mesh& mesh, const Mat4& model, Rgb tint, Rgb emissive) {
    world_->Set("uModel", model);
    world_->Set("uTint", Rgb3(tint));
    world_->Set("uEmissive", Rgb3(emissive));
    mesh.Draw();
    ++stats_.drawCalls;
  };
  // Each layer over the ones before it: the road over the ground, markings over the road,
  // shadows over both.
  auto lift = [](Layer layer) {
    // The layer's number sets how far its depth is pulled towards the viewer: level 2 gives an
    // offset of (-2, -8). Without it, surfaces in the same plane would flicker or fail the GL_LESS
    // test.
    const float level = static_cast<float>(layer);
    if (level == 0.f) {
      glDisable(GL_POLYGON_OFFSET_FILL);
      return;
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-level, -4.f * level);
  };
  // These pointers hold only for this call: the patches belong to the caller, and DrawStill's are
  // gone once it returns.
  visible_.clear();
  for (const Patch& patch : scenery) {
    const Mesh& chunk = patch.mesh;
    if (OutOfView(viewProjection, chunk.Low(), chunk.High())) continue;
    const Vec3 centre = (chunk.Low() + chunk.High()) * 0.5f;
    const Vec3 size = chunk.High() - chunk.Low();
    // A patch more than 192 across counts as farthest, since the distance to its centre says
    // little about how near its surface comes.
    const float order = std::max(size.x, size.z) > 2.f * kChunk ? 1e30f : (centre - eye).Length();
    visible_.emplace_back(order, &patch);
  }
  std::sort(visible_.begin(), visible_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Near to far within a layer, so hidden pixels fail the depth test before they are shaded:
  // the objects, then the patches by distance, the ground's wide patch last.
  for (const Layer layer : {Layer::Solid, Layer::Surface, Layer::Decal, Layer::Shadow}) {
    lift(layer);
    if (layer == Layer::Shadow) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // alpha kept
      // Shadows are tested against depth but do not write it, so they darken what lies below
      // without hiding anything drawn after them.
      glDepthMask(GL_FALSE);
      // Black at 0.24 leaves 76% of the colour beneath, before fog is mixed in. As shadows are the
      // last layer, alpha and blending need no reset inside the loop.
      world_->Set("uAlpha", 0.24f);
    }
    for (const Item& item : items) {
      if (item.layer != layer) continue;
      // The model matrix goes into the test because the mesh's box is in its own space; scenery
      // patches are already in world space.
      if (OutOfView(viewProjection * item.model, item.mesh->Low(), item.mesh->High())) continue;
      submit(*item.mesh, item.model, item.tint, item.emissive);
    }
    for (const auto& [order, patch] : visible_) {
      if (patch->layer != layer) continue;
      // Scenery carries its colours in its vertices, so it is drawn with a white tint, no glow and
      // no transform.
      submit(patch->mesh, {}, {1.f, 1.f, 1.f}, {0.f, 0.f, 0.f});
      ++stats_.sceneryChunks;
    }
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  lift(Layer::Solid);
  // The sky last, only where nothing was drawn, so its pixels are shaded once.
  glDepthFunc(GL_LEQUAL);
  // The sky triangle lies at depth 1, the very value the clear left, so it passes with GL_LEQUAL
  // and would fail with GL_LESS.
  glDepthMask(GL_FALSE);
  sky_->Use();
  sky_->Set("uInvViewProj", viewProjection.Inverse());
  sky_->Set("uSky", Rgb3(theme.sky));
  sky_->Set("uHorizon", Rgb3(theme.horizon));
  sky_->Set("uFog", Rgb3(theme.fog));
  sky_->Set("uSun", sun);
  sky_->Set("uSunColour", Rgb3(theme.sun));
  glBindVertexArray(skyVao_);
  // Vertex numbers 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle that covers the
  // whole screen.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Must be back on before the next frame: glClear leaves depth untouched while its writes are
  // off, and DrawWorld clears before it sets the mask.
  glDepthMask(GL_TRUE);
}

void WorldRenderer::Draw() {
  const Frame& f = next_;
  stats_.drawCalls = stats_.sceneryChunks = 0;
  // A copy rather than a move, because next_ is still read below and may be drawn again. drawn_
  // then serves the next Prepare as its yardstick and as the source of the previous camera.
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
    // The world goes to the effects' own buffers here and reaches f.target only through Finish.
    post_->BeginWorld(f.width, f.height);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, f.target);
    glViewport(0, 0, f.width, f.height);
  }
  DrawWorld(theme, scenery_, f.items, viewProjection, f.eye);
  // Lettering comes after the world so it is tested against finished depth, and before Finish so
  // the effects cover it too. DrawWorld leaves the test at GL_LEQUAL for the sky, hence the reset
  // below.
  for (const auto& [text, face] : f.plates) letters_->Add(text, face);
  glDepthFunc(GL_LESS);
  // Adds to the calls DrawWorld has already counted.
  stats_.drawCalls += letters_->Draw(viewProjection, f.eye, {Rgb3(theme.fog), theme.fogDensity});
  stats_.letteredPlates = letters_->Lettered();
  stats_.platePictures = letters_->Made();

  if (screenPasses) {
    const PostCamera camera{viewProjection, f.previousViewProjection, f.nearPlane, f.farPlane,
                            f.fov};
    post_->Finish(f.target, settings, camera);
  }
  // Set only once a world has been drawn, so that drawn_ holds a real camera to blur from.
  hasPrevious_ = true;
  glBindVertexArray(0);
}

}  // namespace tdk::render
