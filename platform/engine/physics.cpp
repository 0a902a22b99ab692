#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>

namespace tdk {

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float Along(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

bool Usable(const GameObject* o) {
  return o != nullptr && o->ActiveInHierarchy() && !o->IsDestroyed();
}

}  // namespace

// ---- Rigidbody ---------------------------------------------------------------------------

void Rigidbody::Bind(Binder<Rigidbody>& b) {
  b.Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("mass", &Rigidbody::mass)
      .Method("AddForce", &Rigidbody::AddForce);
}

void Rigidbody::AddForce(Vec3 force) { force_ = force_ + force; }

void Rigidbody::OnEnable() { engine().physics().Add(*this); }

void Rigidbody::OnDisable() {
  engine().physics().Remove(*this);
  force_ = {};
  sweep_ = {};
}

// ---- BoxCollider -------------------------------------------------------------------------

void BoxCollider::Bind(Binder<BoxCollider>& b) {
  b.Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .Field("isTrigger", &BoxCollider::isTrigger);
}

void BoxCollider::OnEnable() {
  ownerEpoch_ = 0;  // a copy must not trust its original's owner
  engine().physics().Add(*this);
}

void BoxCollider::OnDisable() { engine().physics().Remove(*this); }

// ---- the world ---------------------------------------------------------------------------

Physics::Physics(Engine& engine) : engine_(engine) {}

void Physics::Add(Rigidbody& body) {
  bodies_.push_back(&body);
  ++epoch_;
}

void Physics::Remove(Rigidbody& body) {
  // Nulled, not erased: a contact callback may leave the world while a step walks the list.
  auto it = std::find(bodies_.begin(), bodies_.end(), &body);
  if (it == bodies_.end()) return;
  *it = nullptr;
  dirty_ = true;
  ++epoch_;
}

void Physics::Add(BoxCollider& collider) {
  colliders_.push_back(&collider);
  ++epoch_;
}

void Physics::Remove(BoxCollider& collider) {
  auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
  if (it == colliders_.end()) return;
  *it = nullptr;
  dirty_ = true;
  ++epoch_;
}

void Physics::ForEachBody(const std::function<void(Rigidbody&)>& visit) const {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (bodies_[i] != nullptr) visit(*bodies_[i]);
  }
}

std::size_t Physics::BodyCount() const {
  return static_cast<std::size_t>(std::count_if(bodies_.begin(), bodies_.end(),
                                                [](const Rigidbody* b) { return b != nullptr; }));
}

std::size_t Physics::ColliderCount() const {
  return static_cast<std::size_t>(std::count_if(colliders_.begin(), colliders_.end(),
                                                [](const BoxCollider* c) { return c != nullptr; }));
}

void Physics::Compact() {
  std::erase(bodies_, nullptr);
  std::erase(colliders_, nullptr);
  dirty_ = false;
}

Rigidbody* Physics::OwnerOf(BoxCollider& collider) {
  // Joins and leaves are rare; the walk up runs only after one.
  if (collider.ownerEpoch_ != epoch_) {
    collider.owner_ = nullptr;
    for (const GameObject* o = &collider.gameObject(); o != nullptr; o = o->Parent()) {
      Rigidbody* body = o->GetComponent<Rigidbody>();
      if (body != nullptr && body->IsActiveAndEnabled()) {
        collider.owner_ = body;
        break;
      }
    }
    collider.ownerEpoch_ = epoch_;
  }
  return collider.owner_;
}

void Physics::Step(float dt) {
  ++steps_;
  if (dirty_) Compact();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* body = bodies_[i];
    body->slot_ = static_cast<int>(i);
    body->sweep_ = {};
    if (!body->isKinematic) {
      if (body->mass > 0.f) body->velocity = body->velocity + body->force_ * (dt / body->mass);
      const Vec3 move = body->velocity * dt;
      Transform& t = body->transform();
      if (move.x != 0.f || move.y != 0.f || move.z != 0.f) {
        t.SetPosition(t.Position() + move);
        body->sweep_ = move;
      }
      if (const float rate = body->angularVelocity.Length(); rate > 0.f) {
        t.SetRotation(Quat::AngleAxis(rate * dt * kDegreesPerRadian, body->angularVelocity) *
                      t.Rotation());
      }
    }
    body->force_ = {};
  }
  FindContacts();
  for (const Delivery& d : deliveries_) {
    GameObject* body = d.body.get();
    GameObject* volume = d.volume.get();
    // An earlier callback of this step may have hidden or destroyed one side.
    if (!Usable(body) || !Usable(volume)) continue;
    engine_.DeliverTrigger(*body, *volume, d.phase);
  }
  deliveries_.clear();
}

Physics::Box Physics::BoxOf(const BoxCollider& c) {
  const WorldPose p = c.transform().World();
  Box box;
  box.center = p.position + p.rotation * (p.scale * c.center);
  box.axis[0] = p.rotation * Vec3{1.f, 0.f, 0.f};
  box.axis[1] = p.rotation * Vec3{0.f, 1.f, 0.f};
  box.axis[2] = p.rotation * Vec3{0.f, 0.f, 1.f};
  box.half = Abs(p.scale * c.size) * 0.5f;
  box.radius = box.half.Length();
  return box;
}

GameObject* Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                             float* distance) const {
  GameObject* nearest = nullptr;
  float best = maxDistance;
  for (const BoxCollider* c : colliders_) {
    if (c == nullptr || !c->IsActiveAndEnabled() || c->gameObject().IsDestroyed()) continue;
    const Box box = BoxOf(*c);
    // Slabs along the box's own axes.
    const Vec3 rel = origin - box.center;
    const float half[3] = {box.half.x, box.half.y, box.half.z};
    float enter = 0.f;
    float leave = best;
    bool miss = false;
    for (int i = 0; i < 3 && !miss; ++i) {
      const float o = Dot(rel, box.axis[i]);
      const float d = Dot(direction, box.axis[i]);
      if (std::fabs(d) < 1e-8f) {
        miss = std::fabs(o) > half[i];
        continue;
      }
      float t0 = (-half[i] - o) / d;
      float t1 = (half[i] - o) / d;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      miss = enter > leave;
    }
    if (miss || enter > best) continue;
    best = enter;
    nearest = &const_cast<BoxCollider*>(c)->gameObject();
  }
  if (nearest != nullptr && distance != nullptr) *distance = best;
  return nearest;
}

void Physics::FindContacts() {
  volumes_.clear();
  solids_.clear();
  overlaps_.clear();
  for (BoxCollider* c : colliders_) {
    if (c == nullptr || c->gameObject().IsDestroyed()) continue;
    Rigidbody* owner = OwnerOf(*c);
    if (c->isTrigger) {
      volumes_.push_back({&c->gameObject(), owner, BoxOf(*c)});
    } else if (owner != nullptr && !owner->gameObject().IsDestroyed()) {
      solids_.push_back({owner->slot_, static_cast<int>(solids_.size()), BoxOf(*c)});
    }
  }
  std::sort(solids_.begin(), solids_.end(), [](const Solid& a, const Solid& b) {
    return a.slot != b.slot ? a.slot < b.slot : a.order < b.order;
  });

  // One sphere per body round all its boxes and its move: most body–volume pairs end there.
  groups_.assign(bodies_.size(), Group{});
  for (std::size_t i = 0; i < solids_.size(); ++i) {
    Group& g = groups_[static_cast<std::size_t>(solids_[i].slot)];
    if (g.count++ == 0) g.first = i;
    g.center = g.center + solids_[i].box.center;
  }
  for (std::size_t slot = 0; slot < groups_.size(); ++slot) {
    Group& g = groups_[slot];
    if (g.count == 0) continue;
    const Vec3 sweep = bodies_[slot]->sweep_;
    const Vec3 mean = g.center * (1.f / static_cast<float>(g.count));
    float reach = 0.f;
    for (std::size_t i = g.first; i < g.first + g.count; ++i) {
      reach = std::max(reach, (solids_[i].box.center - mean).Length() + solids_[i].box.radius);
    }
    g.center = mean - sweep * 0.5f;
    g.radius = reach + sweep.Length() * 0.5f;
  }

  // Pairs are per object: a car with a box per wheel still makes one contact per volume.
  for (std::size_t slot = 0; slot < groups_.size(); ++slot) {
    const Group& g = groups_[slot];
    if (g.count == 0) continue;
    Rigidbody* owner = bodies_[slot];
    GameObject* body = &owner->gameObject();
    for (const Volume& volume : volumes_) {
      if (volume.owner == owner) continue;
      const Vec3 apart = volume.box.center - g.center;
      const float reach = g.radius + volume.box.radius;
      if (Dot(apart, apart) > reach * reach) continue;
      for (std::size_t i = g.first; i < g.first + g.count; ++i) {
        if (!Overlaps(solids_[i].box, owner->sweep_, volume.box)) continue;
        const std::pair<GameObject*, GameObject*> pair{body, volume.object};
        if (std::find(overlaps_.begin(), overlaps_.end(), pair) == overlaps_.end()) {
          overlaps_.push_back(pair);
        }
        break;
      }
    }
  }

  auto isOverlapping = [&](GameObject* body, GameObject* volume) {
    return std::find(overlaps_.begin(), overlaps_.end(), std::pair{body, volume}) !=
           overlaps_.end();
  };
  auto isBody = [](GameObject* o) {
    if (!Usable(o)) return false;
    const Rigidbody* body = o->GetComponent<Rigidbody>();
    return body != nullptr && body->IsActiveAndEnabled();
  };
  auto isVolume = [&](GameObject* o) {
    return Usable(o) && std::any_of(volumes_.begin(), volumes_.end(),
                                    [o](const Volume& v) { return v.object == o; });
  };

  // Ended contacts first; one that ended because a side died or hid ends without Exit.
  std::erase_if(contacts_, [&](Contact& c) {
    GameObject* body = c.body.get();
    GameObject* volume = c.volume.get();
    if (body != nullptr && volume != nullptr && isOverlapping(body, volume)) {
      c.step = steps_;
      return false;
    }
    if (isBody(body) && isVolume(volume)) {
      deliveries_.push_back({c.body, c.volume, TriggerPhase::Exit});
    }
    return true;
  });
  for (const auto& overlap : overlaps_) {
    // Named copies: clang 14 cannot capture a structured binding in the lambda below.
    GameObject* const body = overlap.first;
    GameObject* const volume = overlap.second;
    const bool known = std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
      return c.step == steps_ && c.body.get() == body && c.volume.get() == volume;
    });
    if (!known) contacts_.push_back({Ref<GameObject>(body), Ref<GameObject>(volume), steps_});
    deliveries_.push_back({Ref<GameObject>(body), Ref<GameObject>(volume),
                           known ? TriggerPhase::Stay : TriggerPhase::Enter});
  }
}

bool Physics::Overlaps(const Box& body, Vec3 sweep, const Box& volume) {
  // Bounding spheres of the swept body box and the volume first: most pairs end here.
  const Vec3 mid = body.center - sweep * 0.5f - volume.center;
  const float reach = body.radius + volume.radius + sweep.Length() * 0.5f;
  if (Dot(mid, mid) > reach * reach) return false;

  // The body box's centre, swept over the step, against the volume box grown by the body
  // box's extent along each volume axis (separating axes of the volume only).
  const Vec3 end = body.center - volume.center;
  float t0 = 0.f;
  float t1 = 1.f;
  for (int i = 0; i < 3; ++i) {
    const Vec3& axis = volume.axis[i];
    const float grown = Along(volume.half, i) + body.half.x * std::fabs(Dot(axis, body.axis[0])) +
                        body.half.y * std::fabs(Dot(axis, body.axis[1])) +
                        body.half.z * std::fabs(Dot(axis, body.axis[2]));
    const float to = Dot(end, axis);
    const float along = Dot(sweep, axis);
    const float from = to - along;
    if (std::fabs(along) < 1e-6f) {
      if (std::fabs(to) > grown) return false;
      continue;
    }
    float enter = (-grown - from) / along;
    float leave = (grown - from) / along;
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    if (t0 > t1) return false;
  }
  return true;
}

// ---- AudioSource -------------------------------------------------------------------------

void AudioSource::Bind(Binder<AudioSource>& b) {
  b.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("length", &AudioSource::length)
      .Field("playCount", &AudioSource::playCount)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("IsPlaying", &AudioSource::IsPlaying);
}

void AudioSource::Play() {
  ++playCount;
  playback_.Start(gameObject());
}

void AudioSource::Stop() { playback_.Stop(); }

bool AudioSource::IsPlaying() const { return playback_.Playing(gameObject(), length, loop); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// ---- PostProcessVolume -------------------------------------------------------------------

void EffectSetting::Bind(RecordBinder<EffectSetting>& b) {
  b.Field("active", &EffectSetting::active).Field("intensity", &EffectSetting::intensity);
}

void PostProcessVolume::Bind(Binder<PostProcessVolume>& b) {
  b.Field("isGlobal", &PostProcessVolume::isGlobal)
      .Field("weight", &PostProcessVolume::weight)
      .Field("ambientOcclusion", &PostProcessVolume::ambientOcclusion)
      .Field("motionBlur", &PostProcessVolume::motionBlur)
      .Field("vignette", &PostProcessVolume::vignette);
}

EffectSetting* PostProcessVolume::Setting(std::string_view name) {
  if (name == "ambientOcclusion") return &ambientOcclusion;
  if (name == "motionBlur") return &motionBlur;
  if (name == "vignette") return &vignette;
  return nullptr;
}

}  // namespace tdk
