/*
 * Runs rigid bodies and box colliders through a Bullet world and reports trigger and collision
 * events to game objects. Each step first hands over what game code changed, then moves the
 * bodies, reads the results back, finds touches and overlaps, and only then delivers the queued
 * callbacks. Trigger boxes stay out of Bullet and are tested here with swept boxes. Components
 * hold plain pointers to Bullet-side records that the world object owns, so records must be
 * dropped through the Drop functions. Pose stamps and a membership epoch tell which cached results
 * are still good.
 */
#include "platform/engine/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tdk {

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;
// Pose and size changes of a box below this count as none (float noise from the round trip).
constexpr float kShapeTolerance = 1e-4f;
// Contact points closer than this count as touching (m).
constexpr float kTouching = 0.01f;
// Contact solver passes a substep: boxes that bump and slide need few.
constexpr int kSolverIterations = 10;
// What solids meet each other with: a little sliding friction, a little bounce.
constexpr float kFriction = 0.3f, kRestitution = 0.1f;

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool Near(Vec3 a, Vec3 b) {
  return std::fabs(a.x - b.x) < kShapeTolerance && std::fabs(a.y - b.y) < kShapeTolerance &&
         std::fabs(a.z - b.z) < kShapeTolerance;
}
bool Near(Quat a, Quat b) {
  // q and -q are the same turn.
  const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // The dot is the cosine of half the angle between the turns, so a limit of 1 - 1e-6 lets through
  // differences of up to about 0.16 degrees.
  return dot > 1.f - kShapeTolerance * 0.01f;
}

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float Along(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// A hidden object counts as unusable too, so callbacks and contact tests skip it as they do a
// destroyed one.
bool Usable(const GameObject* o) {
  return o != nullptr && o->ActiveInHierarchy() && !o->IsDestroyed();
}

// A box as Bullet holds it, in the frame of what carries it (a body, or the world).
struct Part {
  Vec3 center;
  Quat rotation;
  Vec3 half;
  bool operator==(const Part& o) const {
    return Near(center, o.center) && Near(rotation, o.rotation) && Near(half, o.half);
  }
};

Part PartAt(const WorldPose& p, const BoxCollider& c) {
  // The absolute value keeps the half extents positive under a mirroring scale: size 2 at scale -3
  // gives a half of 3.
  return {p.position + p.rotation * (p.scale * c.center), p.rotation, Abs(p.scale * c.size) * 0.5f};
}

Part WorldPart(const BoxCollider& c) { return PartAt(c.transform().World(), c); }

btTransform Pose(Vec3 position, Quat rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace

// A body's Bullet side: its compound of boxes and the motion last handed over, so that a
// write by game code shows as a difference.
struct BulletBody {
  // Holds plain pointers to the boxes below and is itself pointed to by the rigid body, which is
  // declared later and so destroyed earlier.
  btCompoundShape shape{false, 4};
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  std::vector<Part> parts;
  std::unique_ptr<btRigidBody> rigid;
  // Owned here while the world keeps plain pointers, so an action must leave the world before its
  // entry is erased.
  std::vector<std::unique_ptr<btActionInterface>> actions;
  bool kinematic = false;
  float mass = 0.f;
  Vec3 position;
  Quat rotation;
  Vec3 velocity;
  Vec3 angular;
  Vec3 before;  // velocity as the step began, for the closing speed of its collisions
};

// A solid box with no body: a static Bullet object, moved when its object moves.
struct BulletStatic {
  std::unique_ptr<btBoxShape> box;
  btCollisionObject object;
  Part part;
  std::uint64_t stamp = 0;  // of the collider's pose, and its box, as last handed over
  Vec3 center, size;
};

struct Physics::Bullet {
  // The world is built from the four members before it and must be declared after them, so that it
  // is also destroyed before them.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<BulletBody>> bodies;
  std::vector<std::unique_ptr<BulletStatic>> statics;
  explicit Bullet(Physics& physics) {
    world.setGravity({0.f, -kGravity, 0.f});
    world.setForceUpdateAllAabbs(false);  // statics are moved (and their boxes updated) by hand
    world.getSolverInfo().m_numIterations = kSolverIterations;
    // Bullet calls this after each internal step and passes only the world, so the Physics object
    // travels as the world's user info.
    world.setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar) {
          static_cast<Physics*>(w->getWorldUserInfo())->CollectTouches();
        },
        &physics);
  }
};

// ---- Rigidbody ---------------------------------------------------------------------------

void Rigidbody::Bind(Binder<Rigidbody>& b) {
  b.Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("mass", &Rigidbody::mass)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("centerOfMass", &Rigidbody::centerOfMass)
      .Method("AddForce", &Rigidbody::AddForce);
}

// Adds to a sum that Step clears at its end: several calls between two steps act together, for one
// step.
void Rigidbody::AddForce(Vec3 force) { force_ = force_ + force; }

void Rigidbody::OnEnable() {
  bullet_ = nullptr;  // a copy must not take its original's
  engine().physics().Add(*this);
}

void Rigidbody::OnDisable() {
  engine().physics().Remove(*this);
  // Cleared so that a body enabled again does not start with a push or a move left from before.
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
  static_ = nullptr;
  engine().physics().Add(*this);
}

void BoxCollider::OnDisable() { engine().physics().Remove(*this); }

// ---- PoseCache ---------------------------------------------------------------------------

const WorldPose& PoseCache::Of(const GameObject& object, std::uint64_t& stamps) {
  // Walks from the object up to its root and compares each local pose with the one kept for that
  // depth. The world pose is worked out again only when some level differs, so an unmoved chain
  // costs comparisons alone.
  bool moved = false;
  int depth = 0;
  for (const GameObject* o = &object; o != nullptr; o = o->Parent(), ++depth) {
    if (depth == kDepth) {  // too deep to keep: worked out every time
      moved = true;
      break;
    }
    const Transform& t = o->transform();
    const LocalPose now{t.localPosition, t.localRotation, t.localScale};
    Level& level = levels_[static_cast<std::size_t>(depth)];
    // Levels at or past count_ are left over from an earlier, longer chain and must not be
    // believed. The comparison is by bytes, so a change from 0 to -0 counts as a move and costs
    // one extra calculation.
    if (depth >= count_ || level.object != o || std::memcmp(&level.local, &now, sizeof now) != 0) {
      level = {o, now};
      moved = true;
    }
  }
  // Catches a chain that got shorter: with three levels kept and two walked, both may match
  // although the root is gone.
  if (depth != count_) moved = true;
  if (moved) {
    count_ = depth;
    pose_ = object.transform().World();
    // The counter is shared with the boxes' own poses, so each new pose gets a number of its own
    // and users need compare only stamps.
    stamp_ = ++stamps;
  }
  return pose_;
}

// ---- the world ---------------------------------------------------------------------------

Physics::Physics(Engine& engine) : engine_(engine), bullet_(std::make_unique<Bullet>(*this)) {}

// The Bullet records go while the world still exists, and each component's pointer to its record
// is cleared on the way.
Physics::~Physics() {
  for (Rigidbody* body : bodies_) {
    if (body != nullptr) DropBody(*body);
  }
  for (BoxCollider* collider : colliders_) {
    if (collider != nullptr) DropStatic(*collider);
  }
}

btDiscreteDynamicsWorld& Physics::Dynamics() { return bullet_->world; }

void Physics::Add(Rigidbody& body) {
  bodies_.push_back(&body);
  // A new epoch makes every box look up its owner again, since this body may now be the nearest
  // one above it.
  ++epoch_;
}

void Physics::Remove(Rigidbody& body) {
  // Nulled, not erased: a contact callback may leave the world while a step walks the list.
  auto it = std::find(bodies_.begin(), bodies_.end(), &body);
  // A body that is not listed has nothing to undo, so removing it a second time does nothing.
  if (it == bodies_.end()) return;
  *it = nullptr;
  // Asks the next Step to squeeze out the null entry; until then, walks over the list must skip
  // it.
  dirty_ = true;
  ++epoch_;
  DropBody(body);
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
  DropStatic(collider);
}

void Physics::ForEachBody(const std::function<void(Rigidbody&)>& visit) const {
  // Goes by index because the visitor may add bodies, which can move the list's storage; bodies
  // added that way are visited in the same walk.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (bodies_[i] != nullptr) visit(*bodies_[i]);
  }
}

// Entries nulled by Remove stay in the list until Compact, so its size alone would count too many.
std::size_t Physics::BodyCount() const {
  return static_cast<std::size_t>(std::count_if(bodies_.begin(), bodies_.end(),
                                                [](const Rigidbody* b) { return b != nullptr; }));
}

std::size_t Physics::ColliderCount() const {
  return static_cast<std::size_t>(std::count_if(colliders_.begin(), colliders_.end(),
                                                [](const BoxCollider* c) { return c != nullptr; }));
}

// Step calls this before its own walks, because erasing shifts the positions that slot_ refers to.
void Physics::Compact() {
  std::erase(bodies_, nullptr);
  std::erase(colliders_, nullptr);
  parents_.clear();  // the boxes find their parents again
  dirty_ = false;
}

Rigidbody* Physics::OwnerOf(BoxCollider& collider) {
  // Joins and leaves are rare; the walk up runs only after one.
  if (collider.ownerEpoch_ != epoch_) {
    collider.owner_ = nullptr;
    // The nearest enabled body wins, starting at the box's own object. A disabled one is passed
    // over, so the box may belong to a body further up, or to none.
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
  // Must come before the loop below: it decides which bodies have a Bullet record and which are
  // moved here by Integrate.
  SyncBullet();
  // The list has no nulls from here until the callbacks start, so the loops of the step use its
  // entries unchecked.
  for (Rigidbody* body : bodies_) {
    body->sweep_ = {};
    if (body->bullet_ == nullptr) Integrate(*body, dt);
  }
  if (!bullet_->bodies.empty()) Simulate(dt);
  // Cleared before the callbacks run, so a force added in a callback is kept for the next step.
  for (Rigidbody* body : bodies_) body->force_ = {};
  FindCollisions();
  FindContacts();
  // Delivery waits until both searches are finished, because callbacks may add, remove or destroy
  // objects that the searches point to.
  for (const Delivery& d : deliveries_) {
    GameObject* body = d.body.get();
    GameObject* volume = d.volume.get();
    // An earlier callback of this step may have hidden or destroyed one side.
    if (!Usable(body) || !Usable(volume)) continue;
    engine_.DeliverTrigger(*body, *volume, d.phase);
  }
  deliveries_.clear();
  for (const Touch& hit : hits_) {
    GameObject* a = hit.a.get();
    GameObject* b = hit.b.get();
    if (Usable(a) && Usable(b)) engine_.DeliverCollision(*a, *b, hit.speed);
  }
  hits_.clear();
}

void Physics::Integrate(Rigidbody& body, float dt) {
  // A kinematic body is placed by game code alone; its sweep stays zero, so its contacts are
  // tested only where it stands.
  if (body.isKinematic) return;
  // Velocity changes before the position does: mass 2, force 10 and dt 0.02 add 0.1 to the
  // velocity, and this step's move already uses it. A body without mass ignores forces.
  if (body.mass > 0.f) body.velocity = body.velocity + body.force_ * (dt / body.mass);
  const Vec3 move = body.velocity * dt;
  Transform& t = body.transform();
  if (move.x != 0.f || move.y != 0.f || move.z != 0.f) {
    t.SetPosition(t.Position() + move);
    body.sweep_ = move;
  }
  // The vector's length is the rate in radians per second and its direction the axis, so a zero
  // vector has no axis to turn about. A rate of 1 over 0.02 s turns about 1.15 degrees.
  if (const float rate = body.angularVelocity.Length(); rate > 0.f) {
    t.SetRotation(Quat::AngleAxis(rate * dt * kDegreesPerRadian, body.angularVelocity) *
                  t.Rotation());
  }
}

void Physics::SyncBullet() {
  const Pass pass(*this);
  bodySolids_.resize(bodies_.size());
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    // The slot is the body's index in bodies_; bodySolids_ here and groups_ in FindContacts are
    // indexed by it, so the list must not change between the two.
    bodies_[i]->slot_ = static_cast<int>(i);
    bodySolids_[i].clear();
  }
  // Holds plain pointers for FindContacts later in the same step and is rebuilt each time.
  stepped_.clear();
  for (BoxCollider* c : colliders_) {
    if (c == nullptr || c->gameObject().IsDestroyed()) continue;
    Rigidbody* owner = OwnerOf(*c);
    if (c->isTrigger) {
      // A box that was a static solid until now must give up its Bullet object, or things would
      // still bump into it.
      if (c->static_ != nullptr) DropStatic(*c);
      // The owner goes along so that FindContacts can keep a body from meeting its own trigger.
      stepped_.push_back({c, owner});
    } else if (owner != nullptr) {
      if (c->static_ != nullptr) DropStatic(*c);
      if (!owner->gameObject().IsDestroyed()) {
        bodySolids_[static_cast<std::size_t>(owner->slot_)].push_back(c);
        stepped_.push_back({c, owner});
      }
    } else {
      // Not added to stepped_, so a solid box without a body blocks movement but makes no trigger
      // contacts.
      SyncStatic(*c);
    }
  }
  // Comes after the whole collider walk because each body needs its complete list of boxes; an
  // empty list makes SyncBody drop the record.
  for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], bodySolids_[i]);
}

// Hands the body over at once instead of at the next step, so the result reflects what game code
// has just written. Null for a body that is not enabled or has no solid box. The pointer dies when
// the record is dropped, for instance when the body is disabled.
btRigidBody* Physics::BulletOf(Rigidbody& body) {
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) return nullptr;
  std::vector<BoxCollider*> solids;
  for (BoxCollider* c : colliders_) {
    if (c != nullptr && !c->isTrigger && !c->gameObject().IsDestroyed() && OwnerOf(*c) == &body) {
      solids.push_back(c);
    }
  }
  SyncBody(body, solids);
  return body.bullet_ != nullptr ? body.bullet_->rigid.get() : nullptr;
}

void Physics::SyncBody(Rigidbody& body, const std::vector<BoxCollider*>& solids) {
  // Without a solid box there is nothing for Bullet to collide, so the record goes, along with any
  // actions attached to it.
  if (solids.empty() || body.gameObject().IsDestroyed()) {
    DropBody(body);
    return;
  }
  btDiscreteDynamicsWorld& world = bullet_->world;
  const WorldPose pose = body.transform().World();
  const Quat toBody = pose.rotation.Inverse();
  std::vector<Part> parts;
  parts.reserve(solids.size());
  for (const BoxCollider* c : solids) {
    const Part p = WorldPart(*c);
    // Bullet puts a body's origin at its centre of mass, so parts are measured from there. For an
    // unturned body at x = 10 with centerOfMass.x = 0.5, a box at x = 12 gets a part at 1.5.
    parts.push_back(
        {toBody * (p.center - pose.position) - body.centerOfMass, toBody * p.rotation, p.half});
  }

  BulletBody* b = body.bullet_;
  const bool fresh = b == nullptr;
  if (fresh) {
    auto made = std::make_unique<BulletBody>();
    b = made.get();
    // The mass of 1 is only a start value: a fresh body always passes through the mass block
    // below. No motion state is given, so poses are written to and read from the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &b->shape);
    info.m_friction = kFriction;
    info.m_restitution = kRestitution;
    b->rigid = std::make_unique<btRigidBody>(info);
    b->rigid->setUserPointer(&body.gameObject());
    // The body never falls asleep, so changes made by game code act without a wake-up call.
    b->rigid->setActivationState(DISABLE_DEACTIVATION);
    // Without this flag, adding the body to the world would overwrite its own gravity with the
    // world's.
    b->rigid->setFlags(b->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bullet_->bodies.push_back(std::move(made));
    body.bullet_ = b;
  }
  const bool reshaped = parts != b->parts;
  const bool remass = fresh || reshaped || b->kinematic != body.isKinematic || b->mass != body.mass;
  // Bullet sorts a body into its collision groups when it is added, so one whose mass, kind or
  // shape changes is taken out first and added again below.
  if (remass && !fresh) world.removeRigidBody(b->rigid.get());
  // The compound keeps plain pointers to its children, so they leave it before their boxes are
  // freed.
  if (reshaped) {
    while (b->shape.getNumChildShapes() > 0) b->shape.removeChildShapeByIndex(0);
    b->boxes.clear();
    float thinnest = INFINITY;
    for (const Part& p : parts) {
      b->boxes.push_back(std::make_unique<btBoxShape>(ToBullet(p.half)));
      b->shape.addChildShape(Pose(p.center, p.rotation), b->boxes.back().get());
      thinnest = std::min({thinnest, p.half.x, p.half.y, p.half.z});
    }
    b->parts = std::move(parts);
    // Swept tests once a substep moves the body by more than its thinnest half.
    b->rigid->setCcdMotionThreshold(thinnest);
    // For half extents 1, 0.5 and 2 the threshold is 0.5 and the sphere's radius 0.4, so the
    // sphere is smaller than the thinnest half.
    b->rigid->setCcdSweptSphereRadius(thinnest * 0.8f);
  }
  if (remass) {
    btRigidBody& rigid = *b->rigid;
    b->kinematic = body.isKinematic;
    // Keeps the value as game code set it, not the raised one below; otherwise a body of mass 0
    // would look changed at every step.
    b->mass = body.mass;
    if (body.isKinematic) {
      rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rigid.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
    } else {
      rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // Bullet takes a mass of 0 as immovable, so a body that is not kinematic gets at least
      // 0.001.
      const float mass = std::max(body.mass, 1e-3f);
      btVector3 inertia;
      b->shape.calculateLocalInertia(mass, inertia);
      rigid.setMassProps(mass, inertia);
    }
    rigid.updateInertiaTensor();
    world.addRigidBody(&rigid);
  }
  const Vec3 gravity = body.useGravity && !body.isKinematic ? Vec3{0.f, -kGravity, 0.f} : Vec3{};
  if (FromBullet(b->rigid->getGravity()) != gravity) b->rigid->setGravity(ToBullet(gravity));

  // A teleport, a stop or a replay's pose: whatever game code wrote since the last step.
  if (fresh || reshaped || body.isKinematic || pose.position != b->position ||
      pose.rotation != b->rotation) {
    const btTransform placed =
        Pose(pose.position + pose.rotation * body.centerOfMass, pose.rotation);
    b->rigid->setWorldTransform(placed);
    // For a kinematic body Bullet derives a velocity from the difference between these two
    // transforms; setting both makes a jump a placement, not a motion.
    b->rigid->setInterpolationWorldTransform(placed);
    b->position = pose.position;
    b->rotation = pose.rotation;
  }
  // Written only when it differs from the value last read back, so Bullet's own result carries on
  // unless game code changed it.
  if (!body.isKinematic && (fresh || body.velocity != b->velocity)) {
    b->rigid->setLinearVelocity(ToBullet(body.velocity));
    b->rigid->setInterpolationLinearVelocity(ToBullet(body.velocity));
    b->velocity = body.velocity;
  }
  if (!body.isKinematic && (fresh || body.angularVelocity != b->angular)) {
    b->rigid->setAngularVelocity(ToBullet(body.angularVelocity));
    b->rigid->setInterpolationAngularVelocity(ToBullet(body.angularVelocity));
    b->angular = body.angularVelocity;
  }
  // Kept for CollectTouches, which runs after the solver has already changed the velocities. A
  // kinematic body counts as standing still.
  b->before = body.isKinematic ? Vec3{} : body.velocity;
}

void Physics::SyncStatic(BoxCollider& collider) {
  const WorldPose& pose = PoseOf(collider);
  // Read only after PoseOf, which renews the stamp if the box or something above it moved.
  const std::uint64_t stamp = collider.pose_.stamp;
  BulletStatic* s = collider.static_;
  if (s != nullptr && s->stamp == stamp && s->center == collider.center &&
      s->size == collider.size) {
    return;
  }
  const Part part = PartAt(pose, collider);
  // The pose was worked out anew but the box came out the same within tolerance, so only the keys
  // are renewed. The part stays as Bullet holds it, so many tiny moves add up and are passed on
  // once their sum exceeds the tolerance.
  if (s != nullptr && s->part == part) {
    s->stamp = stamp;
    s->center = collider.center;
    s->size = collider.size;
    return;
  }
  btDiscreteDynamicsWorld& world = bullet_->world;
  if (s == nullptr) {
    auto made = std::make_unique<BulletStatic>();
    s = made.get();
    s->object.setUserPointer(&collider.gameObject());
    // Asleep, so Bullet leaves its bounds alone each substep: only a move here changes them.
    s->object.setActivationState(ISLAND_SLEEPING);
    s->object.setFriction(kFriction);
    s->object.setRestitution(kRestitution);
    bullet_->statics.push_back(std::move(made));
    collider.static_ = s;
  } else {
    // Taken out and added again below because Bullet works out the bounds on adding, and nothing
    // else renews them for a sleeping object.
    world.removeCollisionObject(&s->object);
  }
  // A mere move keeps the box. On a change of size the old one can be freed first, since the
  // object is outside the world at this point.
  if (s->box == nullptr || !Near(s->part.half, part.half)) {
    s->box = std::make_unique<btBoxShape>(ToBullet(part.half));
    s->object.setCollisionShape(s->box.get());
  }
  s->part = part;
  s->stamp = stamp;
  s->center = collider.center;
  s->size = collider.size;
  s->object.setWorldTransform(Pose(part.center, part.rotation));
  // Added last, with shape and pose in place, because the bounds are taken from them here.
  world.addCollisionObject(&s->object);
}

void Physics::DropBody(Rigidbody& body) {
  BulletBody* b = body.bullet_;
  if (b == nullptr) return;
  body.bullet_ = nullptr;
  btDiscreteDynamicsWorld& world = bullet_->world;
  // The world holds plain pointers to the actions and the rigid body, so both must leave it before
  // the erase below frees them.
  for (const auto& action : b->actions) world.removeAction(action.get());
  if (b->rigid->isInWorld()) world.removeRigidBody(b->rigid.get());
  std::erase_if(bullet_->bodies, [b](const auto& owned) { return owned.get() == b; });
}

void Physics::DropStatic(BoxCollider& collider) {
  BulletStatic* s = collider.static_;
  if (s == nullptr) return;
  collider.static_ = nullptr;
  bullet_->world.removeCollisionObject(&s->object);
  std::erase_if(bullet_->statics, [s](const auto& owned) { return owned.get() == s; });
}

// Works only for a body that has a Bullet record; otherwise the action is destroyed and null
// returned. The body's record owns the action, so the returned pointer is good until Detach or
// until the record is dropped.
btActionInterface* Physics::Attach(Rigidbody& body, std::unique_ptr<btActionInterface> action) {
  BulletBody* b = body.bullet_;
  if (b == nullptr) return nullptr;
  bullet_->world.addAction(action.get());
  b->actions.push_back(std::move(action));
  return b->actions.back().get();
}

// The pointer is compared and not followed, so a caller may ask about an action that has gone with
// its body's record.
bool Physics::IsAttached(const Rigidbody& body, const btActionInterface* action) const {
  const BulletBody* b = body.bullet_;
  return b != nullptr && action != nullptr &&
         std::any_of(b->actions.begin(), b->actions.end(),
                     [action](const auto& owned) { return owned.get() == action; });
}

void Physics::Detach(Rigidbody& body, const btActionInterface* action) {
  BulletBody* b = body.bullet_;
  if (b == nullptr) return;
  // The action leaves the world before erase_if frees it; one that is not attached to this body
  // matches nothing.
  std::erase_if(b->actions, [&](const auto& owned) {
    if (owned.get() != action) return false;
    bullet_->world.removeAction(owned.get());
    return true;
  });
}

namespace {
// A broadphase search (by ray or by box) that gathers every object it meets.
template <class Search>
struct Gather : Search {
  explicit Gather(std::vector<const btCollisionObject*>& into) : found(into) {}
  std::vector<const btCollisionObject*>& found;
  bool process(const btBroadphaseProxy* proxy) override {
    // Only the bounds have been met at this point, so what is gathered are candidates for an exact
    // test.
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};
}  // namespace

bool Physics::RaycastSolid(Vec3 from, Vec3 to, const GameObject* skip, SolidHit& hit) const {
  const btVector3 a = ToBullet(from);
  const btVector3 b = ToBullet(to);
  const btVector3 way = b - a;
  if (way.length2() <= 0.f) return false;
  // The buffer is a member reused by every call, so two of these searches must not run at the same
  // time.
  rayCandidates_.clear();
  Gather<btBroadphaseRayCallback> candidates(rayCandidates_);
  const btVector3 dir = way.normalized();
  for (int i = 0; i < 3; ++i) {
    // A zero component would divide by zero, so it gets a huge inverse instead. The sign tells the
    // search which side of the bounds the ray meets first.
    candidates.m_rayDirectionInverse[i] = dir[i] == 0.f ? BT_LARGE_FLOAT : 1.f / dir[i];
    candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0.f ? 1u : 0u;
  }
  // The direction has unit length, so the limit is the full distance from start to end.
  candidates.m_lambda_max = way.length();
  bullet_->broadphase.rayTest(a, b, candidates);
  return RaycastAmong(rayCandidates_, from, to, skip, hit);
}

// Gathers once for a region, so that several rays can go through RaycastAmong without a search
// each. The pointers are good only as long as the records behind them; trigger boxes never appear.
void Physics::SolidsNear(Vec3 low, Vec3 high, std::vector<const btCollisionObject*>& out) const {
  out.clear();
  Gather<btBroadphaseAabbCallback> collect(out);
  bullet_->broadphase.aabbTest(ToBullet(low), ToBullet(high), collect);
}

bool Physics::RaycastAmong(const std::vector<const btCollisionObject*>& candidates, Vec3 from,
                           Vec3 to, const GameObject* skip, SolidHit& hit) const {
  const btVector3 a = ToBullet(from);
  const btVector3 way = ToBullet(to) - a;
  if (way.length2() <= 0.f) return false;
  // A share of the way from start to end: 0.25 on a way of 10 is a point 2.5 along. It shrinks
  // with each nearer box, so later boxes must beat it.
  hit.fraction = 1.f;
  const btCollisionObject* met = nullptr;
  // Slabs along a box's own axes, in its own frame.
  auto box = [&](const btCollisionObject* object, const btTransform& pose,
                 const btBoxShape& shape) {
    // In the box's own frame its faces line up with the axes, so each axis can be tested alone.
    const btTransform inverse = pose.inverse();
    const btVector3 o = inverse * a;
    const btVector3 d = inverse.getBasis() * way;
    const btVector3 half = shape.getHalfExtentsWithMargin();
    float enter = 0.f;
    float leave = hit.fraction;
    int axis = -1;
    float side = 0.f;
    for (int i = 0; i < 3; ++i) {
      // The ray runs along this pair of faces: it misses if it starts outside them, and otherwise
      // they set no limit.
      if (std::fabs(d[i]) < 1e-9f) {
        if (std::fabs(o[i]) > half[i]) return;
        continue;
      }
      float t0 = (-half[i] - o[i]) / d[i];
      float t1 = (half[i] - o[i]) / d[i];
      // Moving towards plus, the ray enters by the minus face, and the other way round.
      const float facing = d[i] > 0.f ? -1.f : 1.f;
      if (t0 > t1) std::swap(t0, t1);
      // The face entered last is the one hit. With half 1, o.x = -5 and d.x = 10, t0 is 0.4 and t1
      // is 0.6, so the ray meets the minus x face at 0.4.
      if (t0 > enter) {
        enter = t0;
        axis = i;
        side = facing;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return;
    }
    if (axis < 0 || enter >= hit.fraction) return;  // starts inside: not met from outside
    btVector3 normal(0.f, 0.f, 0.f);
    normal[axis] = side;
    hit.fraction = enter;
    met = object;
    hit.normal = FromBullet(pose.getBasis() * normal);
  };
  for (const btCollisionObject* object : candidates) {
    // Lets an object cast from inside its own boxes without meeting itself.
    if (skip != nullptr && object->getUserPointer() == skip) continue;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      box(object, pose, *static_cast<const btBoxShape*>(shape));
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      // The casts of the children rely on SyncBody putting nothing but boxes into a compound.
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        box(object, pose * compound->getChildTransform(i),
            *static_cast<const btBoxShape*>(compound->getChildShape(i)));
      }
    }
  }
  if (met == nullptr) return false;
  hit.object = static_cast<GameObject*>(met->getUserPointer());
  hit.point = FromBullet(a + way * hit.fraction);
  return true;
}

void Physics::Simulate(float dt) {
  // Bullet's own substeps, one call each, so every substep is the same length and a force
  // acts over the whole fixed step.
  const float substep = dt / static_cast<float>(kSubsteps);
  for (int i = 0; i < kSubsteps; ++i) {
    for (Rigidbody* body : bodies_) {
      if (body->bullet_ == nullptr || body->bullet_->kinematic) continue;
      // Bullet clears applied forces at the end of each stepSimulation call, so the force is given
      // again for each substep.
      if (body->force_ != Vec3{}) body->bullet_->rigid->applyCentralForce(ToBullet(body->force_));
    }
    // With a maximum of 0 substeps, Bullet takes exactly one step of the length given and keeps no
    // leftover time.
    bullet_->world.stepSimulation(substep, 0, substep);
  }
  for (Rigidbody* body : bodies_) {
    BulletBody* b = body->bullet_;
    if (b == nullptr || b->kinematic) continue;
    const btTransform& t = b->rigid->getWorldTransform();
    Transform& transform = body->transform();
    const Vec3 from = transform.Position();
    const Quat rotation = FromBullet(t.getRotation());
    // Undoes the placement in SyncBody: Bullet's origin is the centre of mass, and the object sits
    // at the turned offset back from it.
    transform.SetPosition(FromBullet(t.getOrigin()) - rotation * body->centerOfMass);
    transform.SetRotation(rotation);
    // Read back from the transform rather than from Bullet, because SyncBody compares exactly and
    // rounding on the way through a parent would look like a write by game code.
    b->position = transform.Position();
    b->rotation = transform.Rotation();
    // One straight move for the whole step, whatever path the substeps took; FindContacts sweeps
    // the boxes along it.
    body->sweep_ = b->position - from;
    body->velocity = b->velocity = FromBullet(b->rigid->getLinearVelocity());
    body->angularVelocity = b->angular = FromBullet(b->rigid->getAngularVelocity());
  }
}

// After each Bullet substep: a contact that opens and closes within one fixed step counts too.
void Physics::CollectTouches() {
  btCollisionDispatcher& dispatcher = bullet_->dispatcher;
  // Gives the velocity from before the step, or zero for a static box or a kinematic body.
  auto before = [](const btCollisionObject* o) {
    const auto* object = static_cast<const GameObject*>(o->getUserPointer());
    const Rigidbody* body = object != nullptr ? object->GetComponent<Rigidbody>() : nullptr;
    return body != nullptr && body->bullet_ != nullptr ? body->bullet_->before : Vec3{};
  };
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int touching = -1;
    for (int k = 0; k < m->getNumContacts() && touching < 0; ++k) {
      // Bullet keeps manifolds for pairs that are merely close, so one point must be nearer than
      // the touching distance.
      if (m->getContactPoint(k).getDistance() < kTouching) touching = k;
    }
    if (touching < 0) continue;
    auto* a = static_cast<GameObject*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<GameObject*>(m->getBody1()->getUserPointer());
    if (a == nullptr || b == nullptr || a == b) continue;
    // A pair is one pair whichever side Bullet lists first and however many boxes touch.
    const bool known = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
      return (t.a.get() == a && t.b.get() == b) || (t.a.get() == b && t.b.get() == a);
    });
    // The first substep that sees the pair sets its speed; later ones in the same step add
    // nothing.
    if (known) continue;
    const Vec3 normal = FromBullet(m->getContactPoint(touching).m_normalWorldOnB);
    // Only the part along the normal counts: a body moving at (3, 0, 4) into a wall with normal
    // (1, 0, 0) closes at 3, not 5.
    const float speed = std::fabs(Dot(before(m->getBody0()) - before(m->getBody1()), normal));
    touches_.push_back({Ref<GameObject>(a), Ref<GameObject>(b), speed});
  }
}

void Physics::FindCollisions() {
  for (const Touch& t : touches_) {
    // A pair that already touched in the last step makes no new hit, so resting contact reports
    // once; after a step apart it reports again.
    const bool old = std::any_of(touching_.begin(), touching_.end(), [&](const Touch& o) {
      return (o.a.get() == t.a.get() && o.b.get() == t.b.get()) ||
             (o.a.get() == t.b.get() && o.b.get() == t.a.get());
    });
    if (!old) hits_.push_back(t);
  }
  // This step's touches become the ones to compare with next time, and the old list's storage is
  // reused.
  std::swap(touching_, touches_);
  touches_.clear();
}

Physics::ParentPose& Physics::FindParent(const BoxCollider& c, const GameObject& parent) const {
  const auto it = std::find_if(parents_.begin(), parents_.end(),
                               [&parent](const ParentPose& p) { return p.object == &parent; });
  // When the parent is not found this is the list's size, which is just where the next line puts
  // the new entry.
  c.pose_.parentSlot = static_cast<std::size_t>(it - parents_.begin());
  if (it == parents_.end()) parents_.push_back({&parent, {}});
  return parents_[c.pose_.parentSlot];
}

const WorldPose& Physics::PoseOf(const BoxCollider& c) const {
  // Keeps poses at two levels, one shared by all boxes under a parent and one per box, so siblings
  // do not each walk the whole chain.
  const GameObject& object = c.gameObject();
  const GameObject* parent = object.Parent();
  const WorldPose* above = nullptr;  // none for a root
  std::uint64_t aboveStamp = 0;
  if (parent != nullptr) {
    // The slot is only a hint: clearing the list or moving the box under another parent makes it
    // wrong, so the entry's object is checked before use.
    const std::size_t slot = c.pose_.parentSlot;
    ParentPose& p = slot < parents_.size() && parents_[slot].object == parent
                        ? parents_[slot]
                        : FindParent(c, *parent);
    // Within a pass the parent's chain is checked once, for the first box that asks; with pass_ at
    // 0 it is checked at every call.
    if (pass_ == 0 || p.pass != pass_) {
      p.cache.Of(*parent, stamps_);
      p.pass = pass_;
    }
    above = &p.cache.Pose();
    aboveStamp = p.cache.Stamp();
  }
  BoxPose& mine = c.pose_;
  const Transform& t = object.transform();
  const LocalPose now{t.localPosition, t.localRotation, t.localScale};
  // A stamp of 0 means never worked out. Otherwise a new parent, a moved parent or a changed local
  // pose makes the box's world pose stale.
  if (mine.stamp == 0 || mine.parent != parent || mine.parentStamp != aboveStamp ||
      std::memcmp(&mine.local, &now, sizeof now) != 0) {
    mine.parent = parent;
    mine.parentStamp = aboveStamp;
    mine.local = now;
    mine.world =
        above != nullptr ? t.Under(*above) : WorldPose{now.position, now.rotation, now.scale};
    mine.stamp = ++stamps_;
  }
  return mine.world;
}

const Physics::Box& Physics::BoxOf(const BoxCollider& c) const {
  const WorldPose& p = PoseOf(c);
  // Taken after PoseOf has renewed it; center and size are compared separately because changing
  // them does not change the pose.
  const std::uint64_t stamp = c.pose_.stamp;
  if (c.worldStamp_ == stamp && c.worldCenter_ == c.center && c.worldSize_ == c.size)
    return c.world_;
  c.worldStamp_ = stamp;
  c.worldCenter_ = c.center;
  c.worldSize_ = c.size;
  Box& box = c.world_;
  box.center = p.position + p.rotation * (p.scale * c.center);
  box.axis[0] = p.rotation * Vec3{1.f, 0.f, 0.f};
  box.axis[1] = p.rotation * Vec3{0.f, 1.f, 0.f};
  box.axis[2] = p.rotation * Vec3{0.f, 0.f, 1.f};
  box.half = Abs(p.scale * c.size) * 0.5f;
  // The sphere round the box, used for quick rejection: halves of 1, 2 and 2 give a radius of 3.
  box.radius = box.half.Length();
  return box;
}

GameObject* Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                             float* distance) const {
  // Tests every enabled box, triggers included, without asking Bullet. Distances are multiples of
  // the direction's length, so they are in world units only for a unit direction.
  GameObject* nearest = nullptr;
  float best = maxDistance;
  for (const BoxCollider* c : colliders_) {
    if (c == nullptr || !c->IsActiveAndEnabled() || c->gameObject().IsDestroyed()) continue;
    const Box box = BoxOf(*c);
    // Slabs along the box's own axes.
    const Vec3 rel = origin - box.center;
    const float half[3] = {box.half.x, box.half.y, box.half.z};
    // Starting at 0 makes a box that holds the origin count as hit at distance 0, unlike in
    // RaycastAmong.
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
    // At equal distance the box later in the list wins.
    if (miss || enter > best) continue;
    best = enter;
    nearest = &const_cast<BoxCollider*>(c)->gameObject();
  }
  if (nearest != nullptr && distance != nullptr) *distance = best;
  return nearest;
}

void Physics::FindContacts() {
  const Pass pass(*this);
  volumes_.clear();
  solids_.clear();
  overlaps_.clear();
  // Only game code destroys or re-parents, and none has run since the boxes were sorted out.
  for (const auto& [c, owner] : stepped_) {
    if (c->isTrigger) {
      // The bodies have moved by now, so these are the boxes as they stand at the end of the step.
      volumes_.push_back({&c->gameObject(), owner, BoxOf(*c)});
    } else {
      solids_.push_back({owner->slot_, static_cast<int>(solids_.size()), BoxOf(*c)});
    }
  }
  // Puts each body's boxes next to each other, so a group needs only a first index and a count.
  // Sorting by order within a slot fixes the sequence, which std::sort alone would not.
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
    // The boxes stand at the end of the move, so the sphere goes back by half of it: after a move
    // of 4 along x its centre lies 2 back and its radius grows by 2.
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
        // An object with several trigger boxes appears several times in volumes_, so the pair may
        // already be there.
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
      // Marks the contact as still going, which the loop below reads to tell Stay from Enter.
      c.step = steps_;
      return false;
    }
    // Both sides must still take part: the body enabled, and the volume's object still with a
    // trigger box in this step.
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
    // Recorded even though the callback is yet to come, so the next step sees the pair as known.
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
  // The share of the step during which the centre is inside the grown box on all axes tested so
  // far, from 0 at the start to 1 at the end.
  float t0 = 0.f;
  float t1 = 1.f;
  for (int i = 0; i < 3; ++i) {
    const Vec3& axis = volume.axis[i];
    // A body box with halves 2, 1 and 1, turned 90 degrees about y, adds 1 along the volume's x
    // axis instead of 2; with a volume half of 3 that makes 4.
    const float grown = Along(volume.half, i) + body.half.x * std::fabs(Dot(axis, body.axis[0])) +
                        body.half.y * std::fabs(Dot(axis, body.axis[1])) +
                        body.half.z * std::fabs(Dot(axis, body.axis[2]));
    const float to = Dot(end, axis);
    const float along = Dot(sweep, axis);
    const float from = to - along;
    // With hardly any move along this axis the division would blow up, so the position alone
    // decides.
    if (std::fabs(along) < 1e-6f) {
      if (std::fabs(to) > grown) return false;
      continue;
    }
    // With grown = 1, to = 3 and along = 6, from is -3 and the centre is inside from 1/3 to 2/3 of
    // the step, so a body that passed right through is still found.
    float enter = (-grown - from) / along;
    float leave = (grown - from) / along;
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    // The axes must overlap at the same moment; being inside on each at different times is no
    // contact.
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace tdk
