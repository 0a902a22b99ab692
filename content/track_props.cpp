#include "content/track_props.h"

#include <cmath>
#include <string>

#include "content/assembly.h"
#include "content/road.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderer.h"
#include "platform/engine/ui.h"
#include "race/SpeedUpController.h"
#include "race/StreetCarsUpgrade.h"
#include "race/Truck.h"
#include "race/aiCarFailRotate.h"
#include "race/firewing.h"
#include "race/fxo_dollar_controller.h"
#include "race/plaka.h"
#include "race/wayPanelOffset.h"
#include "state/tags.h"

namespace tdk {

namespace {

constexpr int kCrowdSize = 10;
constexpr float kRoadside = 10.f;  // metres from the road's edge to the scenery
constexpr float kTurnBack = 60.f;  // metres past a sprint's finish to the turn-back wall

// Where a prop entry puts its object: `at` metres along the racing line from the start,
// `side` road half-widths plus the roadside margin across (0: on the road).
struct Spot {
  Vec3 position;
  Quat rotation;
};

class Placer {
 public:
  Placer(const Track& track, Log& log, std::string file)
      : track_(track), log_(log), file_(std::move(file)) {}

  // nullopt (and a content error) when the entry is malformed or names no point of the track.
  std::optional<Spot> At(const Json& entry) const {
    const auto at = Number(entry, "at", -1.f);
    const auto side = Number(entry, "side", 0.f);
    const auto pose = at && side ? track_.At(*at) : std::nullopt;
    if (!pose) {
      Fault(entry);
      return std::nullopt;
    }
    const Vec3 across = Cross({0.f, 1.f, 0.f}, pose->heading);
    const float out =
        *side == 0.f ? 0.f : *side * (track_.width * 0.5f) + std::copysign(kRoadside, *side);
    return Spot{pose->position + across * out, Facing(pose->heading)};
  }
  // A member of an entry that must be a number when present; nullopt when it is not.
  static std::optional<float> Number(const Json& entry, const char* key, float absent) {
    if (!entry.is_object() || !entry.contains(key)) return absent;
    const Json& v = entry[key];
    return v.is_number() ? std::optional<float>(v.get<float>()) : std::nullopt;
  }
  void Fault(const Json& entry) const {
    log_.Error("Track " + file_ +
               ": a prop entry is malformed or off the track: " + CompactJson(entry));
  }

 private:
  const Track& track_;
  Log& log_;
  std::string file_;
};

GameObject& Put(GameObject& parent, const std::string& name, const Spot& spot) {
  GameObject& o = parent.CreateChild(name);
  o.transform().localPosition = spot.position;
  o.transform().localRotation = spot.rotation;
  return o;
}

BoxCollider& Box(GameObject& o, Vec3 size, bool trigger) {
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return box;
}

// Every car: the pad's push, a plate, and on the player's cars the push effect.
void EquipCar(GameObject& car, bool player) {
  auto& push = car.AddComponent<SpeedUpController>();
  if (player) {
    GameObject& effect = car.CreateChild("SpeedEffect");
    effect.AddComponent<ParticleSystem>().duration = 0.5f;
    Assign(push, "speedefc", Value(&effect));
  }
  GameObject& plate = car.CreateChild(std::string(paths::plate));
  plate.transform().localPosition = {0.f, 0.4f, -2.25f};
  plate.AddComponent<ui::Text>();
  plate.AddComponent<plaka>();
}

// Runs `build` for each entry of the props list `name`.
template <class Build>
void Each(const Json& props, const char* name, const Placer& placer, Build build) {
  const auto list = props.find(name);
  if (list == props.end() || !list->is_array()) return;
  int k = 0;
  for (const Json& entry : *list) {
    if (auto spot = placer.At(entry)) build(entry, *spot, k);
    ++k;
  }
}

}  // namespace

void BuildTrackProps(Scene& scene, const Track& track, const std::filesystem::path& trackFile,
                     const PropTargets& targets) {
  Log& log = scene.GetEngine().log();
  for (GameObject* car : targets.rivals) EquipCar(*car, false);
  for (GameObject* car : targets.players) EquipCar(*car, true);
  if (targets.pickups != nullptr) {
    for (const auto& dollar : targets.pickups->Children())
      dollar->AddComponent<fxo_dollar_controller>();
  }

  const auto file = ReadJsonFile(trackFile);
  const Json none = Json::object();
  const Json& props =
      file && file->is_object() && file->contains("props") ? (*file)["props"] : none;
  const Placer placer(track, log, trackFile.filename().string());
  GameObject& root = scene.CreateObject("Props");

  // Pads span the road, so every car on the racing line runs over them.
  Each(props, "pads", placer, [&](const Json&, const Spot& spot, int k) {
    GameObject& pad = Put(root, "SpeedUp " + std::to_string(k), spot);
    pad.SetTag(tags::speedup);
    Box(pad, {track.width, 1.f, 8.f}, true);
    Visual& look = Show(pad, VisualShape::Pad);
    look.layer = VisualLayer::Decal;
    look.size = {track.width, 1.f, 8.f};
  });
  Each(props, "trucks", placer, [&](const Json& entry, const Spot& spot, int k) {
    GameObject& truck = Put(root, "Truck " + std::to_string(k), spot);
    Box(truck, {2.6f, 3.5f, 9.f}, false);
    Show(truck, VisualShape::Box, VisualMaterial::Own, {214, 218, 226, 255}).size = {2.6f, 3.5f,
                                                                                     9.f};
    const auto speed = Placer::Number(entry, "speed", 8.f);
    if (!speed) placer.Fault(entry);
    Assign(truck.AddComponent<Truck>(), "speed", Value(static_cast<int>(speed.value_or(0.f))));
  });
  Each(props, "crowds", placer, [&](const Json&, const Spot& spot, int k) {
    GameObject& crowd = Put(root, "Crowd " + std::to_string(k), spot);
    std::vector<GameObject*> people;
    for (int p = 0; p < kCrowdSize; ++p) {
      GameObject& person = crowd.CreateChild("Person " + std::to_string(p));
      person.transform().localPosition = {static_cast<float>(p % 5) * 1.5f - 3.f, 0.f,
                                          static_cast<float>(p / 5) * 1.5f};
      Show(person, VisualShape::Figure, VisualMaterial::Crowd);
      person.SetActive(false);
      people.push_back(&person);
    }
    Assign(crowd.AddComponent<StreetCarsUpgrade>(), "people", ObjectList(people));
    auto& cheering = crowd.AddComponent<AudioSource>();
    cheering.clip = "crowd";
    cheering.loop = true;
    cheering.playOnAwake = true;
  });
  Each(props, "markings", placer, [&](const Json&, const Spot& spot, int k) {
    GameObject& marking = Put(root, "RoadMarking " + std::to_string(k), spot);
    Material& material = marking.AddComponent<Renderer>().material;
    material.name = "roadMarking";
    material.SetTextureOffset(wayPanelOffset::kTexture, {});
    marking.AddComponent<wayPanelOffset>();
    Show(marking, VisualShape::Marking, VisualMaterial::Marking).layer = VisualLayer::Decal;
  });

  // Over the finish (the lap line on a circuit): a flyer that takes up the first car through.
  const TrackPose line = track.Finish();
  const Quat facing = Facing(line.heading);
  GameObject& flyer = Put(root, "Firewing", {line.position + Vec3{0.f, 6.f, 0.f}, facing});
  flyer.SetTag(tags::finishObjCar);
  Box(flyer, {track.width, 14.f, 4.f}, true);
  flyer.AddComponent<firewing>();
  // Seen as a glowing beacon, the way it hovers over the car it took up.
  Show(flyer, VisualShape::Box, VisualMaterial::Glow, {255, 140, 30, 255}).size = {1.6f, 0.5f,
                                                                                   1.6f};
  // Past a sprint's finish the road ends in a wall that sends a car back the way it came.
  if (!track.circuit) {
    GameObject& wall = Put(root, "TurnBack", {line.position + line.heading * kTurnBack, facing});
    wall.SetTag(tags::Player);
    Box(wall, {track.width + 6.f, 4.f, 2.f}, false);
    Show(wall, VisualShape::Box, VisualMaterial::Barrier).size = {track.width + 6.f, 4.f, 2.f};
    wall.AddComponent<aiCarFailRotate>();
  }
}

}  // namespace tdk
