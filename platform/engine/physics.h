#pragma once
// The physics world of the race, on Bullet: bodies with solid boxes are Bullet rigid bodies,
// solid boxes without a body are static Bullet objects, and box trigger volumes report their
// contacts. Contacts are found after each step's FixedUpdate and simulation, de-duplicated per
// pair of objects, and dispatched after the step.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

class btActionInterface;
class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace tdk {

class Physics;
struct BulletBody;
struct BulletStatic;

/// A body the engine moves. With solid BoxColliders (on its object and below) it is a Bullet
/// rigid body that collides; without, each fixed step turns pending forces into velocity and
/// the velocity into position. Writes to its fields or its transform reach the simulation
/// before the next step; after each step they hold the simulated motion.
class Rigidbody : public Behaviour<Rigidbody> {
 public:
  static constexpr std::string_view kTypeName = "Rigidbody";
  static void Bind(Binder<Rigidbody>& b);

  Vec3 velocity;             ///< world velocity, m/s
  Vec3 angularVelocity;      ///< world rotation axis scaled by radians per second
  bool isKinematic = false;  ///< moved by its owner's code only: no integration, forces ignored
  float mass = 1.f;          ///< kg; forces divide by it
  /// Falls under the world's gravity (off, the default: a free body keeps its velocity).
  bool useGravity = false;
  /// Where it turns and forces act, in the object's axes from its origin.
  Vec3 centerOfMass;

  /// Adds a continuous force (newtons, world axes) for the next step: velocity grows by
  /// force × fixed step / mass.
  void AddForce(Vec3 force);

  /// Joins the physics world.
  void OnEnable() override;
  /// Leaves the physics world; its contacts end without Exit.
  void OnDisable() override;

 private:
  friend class Physics;
  Vec3 force_;                    // pending force, cleared by each step
  Vec3 sweep_;                    // displacement integrated by the last step, for contacts at speed
  int slot_ = 0;                  // place in the world's body list during a step
  BulletBody* bullet_ = nullptr;  // owned by the world; a copy starts without
};

/// A local pose as its transform holds it, compared bytewise, which is cheaper than by value.
struct LocalPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

/// An object's world pose, worked out again only when its local pose or one above it changed:
/// most boxes of a scene never move, and comparing is cheaper than composing the poses.
class PoseCache {
 public:
  /// The world pose of `object`; one worked out again is stamped with the next of `stamps`.
  const WorldPose& Of(const GameObject& object, std::uint64_t& stamps);
  /// The pose last worked out.
  const WorldPose& Pose() const { return pose_; }
  /// The stamp of the pose last worked out (0 before any): equal stamps, the same pose.
  std::uint64_t Stamp() const { return stamp_; }

 private:
  struct Level {
    const GameObject* object;
    LocalPose local;
  };
  static constexpr int kDepth = 8;  // deeper trees are worked out every time
  std::array<Level, kDepth> levels_{};
  int count_ = -1;  // levels seen; -1 before the first call
  std::uint64_t stamp_ = 0;
  WorldPose pose_;
};

/// A box's world pose: its own local pose under its parent's, worked out again only when
/// either changed. The parent's pose is the world's, shared by all the boxes under it.
struct BoxPose {
  const GameObject* parent = nullptr;  // as last worked out
  std::uint64_t parentStamp = 0;       // of the parent's pose then (0: a root)
  LocalPose local;
  WorldPose world;
  std::uint64_t stamp = 0;     // 0: never worked out
  std::size_t parentSlot = 0;  // where the world keeps the parent's pose, if still there
};

/// A box in world space: its centre, its axes, its half extents along them and the radius of
/// the sphere round it.
struct OrientedBox {
  Vec3 center;
  Vec3 axis[3];
  Vec3 half;
  float radius = 0.f;
};

/// An oriented box: solid on a body, or a trigger volume that reports contacts.
class BoxCollider : public Behaviour<BoxCollider> {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";
  static void Bind(Binder<BoxCollider>& b);

  Vec3 center;               ///< box centre in the object's axes
  Vec3 size{1.f, 1.f, 1.f};  ///< box size in the object's axes (scaled with it)
  bool isTrigger = false;    ///< a volume: reports contacts instead of blocking

  /// Joins the physics world.
  void OnEnable() override;
  /// Leaves the physics world.
  void OnDisable() override;

 private:
  friend class Physics;
  Rigidbody* owner_ = nullptr;      // nearest body at or above the object, as of ownerEpoch_
  std::uint64_t ownerEpoch_ = 0;    // world epoch the owner was looked up in (0: never)
  BulletStatic* static_ = nullptr;  // owned by the world while the box stands alone
  mutable BoxPose pose_;            // the object's world pose, kept between steps
  // The world box as last worked out, and the pose stamp and box fields it came from.
  mutable OrientedBox world_;
  mutable Vec3 worldCenter_, worldSize_;
  mutable std::uint64_t worldStamp_ = 0;  // 0: never worked out
};

/// Bodies, colliders and their contacts. Owned by the engine and stepped by it after each
/// fixed step's FixedUpdate list; each Bullet object lives as long as its component is in it.
class Physics {
 public:
  /// Bullet steps of each fixed step: the cars' springs and tyres are steady at the fixed step
  /// itself, and a second substep would double the cost of a race.
  static constexpr int kSubsteps = 1;
  /// Downward acceleration of bodies that use gravity, m/s².
  static constexpr float kGravity = 9.81f;

  /// An empty world that reports its contacts through `engine`.
  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// One fixed step: hand game-code writes to Bullet, simulate, read the motion back, then
  /// find and report trigger and collision contacts.
  void Step(float dt);

  /// The Bullet world, for kit code that casts rays or steps actions in it.
  btDiscreteDynamicsWorld& Dynamics();
  /// The Bullet body of `body`, brought up to date now; nullptr while it has no solid box.
  btRigidBody* BulletOf(Rigidbody& body);
  /// Steps `action` with the world while `body` stays a Bullet body; it is deleted when the
  /// body leaves the world or stops being one. Returns it, or nullptr (and deletes it) when
  /// `body` is no Bullet body.
  btActionInterface* Attach(Rigidbody& body, std::unique_ptr<btActionInterface> action);
  /// True while `action` is attached to `body`.
  bool IsAttached(const Rigidbody& body, const btActionInterface* action) const;
  /// Removes and deletes an attached action (nothing when it is not attached).
  void Detach(Rigidbody& body, const btActionInterface* action);
  /// Where a ray met a solid.
  struct SolidHit {
    GameObject* object = nullptr;  ///< the object of the box met
    float fraction = 1.f;          ///< share of the way from the start
    Vec3 point;                    ///< world point met
    Vec3 normal;                   ///< world normal of the face met
  };
  /// The nearest solid box (static or a body's) met on the way from `from` to `to`, skipping
  /// those of the body on `skip`; exact on boxes of any size, where Bullet's own ray test is not.
  bool RaycastSolid(Vec3 from, Vec3 to, const GameObject* skip, SolidHit& hit) const;
  /// The Bullet objects whose bounds meet the box from `low` to `high`: for many short rays in
  /// one place (a car's wheels), one search and then RaycastAmong for each ray.
  void SolidsNear(Vec3 low, Vec3 high, std::vector<const btCollisionObject*>& out) const;
  /// As RaycastSolid, among `candidates` only.
  bool RaycastAmong(const std::vector<const btCollisionObject*>& candidates, Vec3 from, Vec3 to,
                    const GameObject* skip, SolidHit& hit) const;

  /// Registers a live body (its OnEnable).
  void Add(Rigidbody& body);
  /// Unregisters a body (its OnDisable).
  void Remove(Rigidbody& body);
  /// Registers a live collider.
  void Add(BoxCollider& collider);
  /// Unregisters a collider.
  void Remove(BoxCollider& collider);

  /// Visits every live body, in the order they joined.
  void ForEachBody(const std::function<void(Rigidbody&)>& visit) const;
  /// Number of live bodies.
  std::size_t BodyCount() const;
  /// Number of live colliders (solid and trigger).
  std::size_t ColliderCount() const;
  /// The object of the nearest live collider (solid or trigger) that the ray meets within
  /// `maxDistance`, or nullptr; `distance` receives how far along the ray it was met.
  GameObject* Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                      float* distance = nullptr) const;
  /// Number of body–volume contacts open after the last step.
  std::size_t ContactCount() const { return contacts_.size(); }
  /// Number of pairs of solid objects touching after the last step.
  std::size_t CollisionCount() const { return touching_.size(); }

 private:
  using Box = OrientedBox;
  struct Volume {
    GameObject* object;
    Rigidbody* owner;
    Box box;
  };
  struct Solid {
    int slot;   // the owning body's place in the body list
    int order;  // place in the collider list, so equal slots keep their order
    Box box;
  };
  struct Group {  // the solids of one body and a sphere round them all, swept
    std::size_t first = 0;
    std::size_t count = 0;
    Vec3 center;
    float radius = 0.f;
  };
  struct Contact {
    Ref<GameObject> body;
    Ref<GameObject> volume;
    std::uint64_t step;  // last step it was seen overlapping
  };
  struct Delivery {
    Ref<GameObject> body;
    Ref<GameObject> volume;
    TriggerPhase phase;
  };
  struct Touch {
    Ref<GameObject> a;
    Ref<GameObject> b;
    float speed;  // closing speed before the step
  };
  struct Bullet;
  struct ParentPose {  // the world pose of an object with boxes under it
    const GameObject* object;
    PoseCache cache;
    std::uint64_t pass = 0;  // the pass over the boxes it was last checked in
  };
  // Within a pass over the boxes no game code runs, so each parent is checked once in it.
  class Pass {
   public:
    explicit Pass(Physics& physics) : physics_(physics) { physics_.pass_ = ++physics_.passes_; }
    ~Pass() { physics_.pass_ = 0; }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    Physics& physics_;
  };

  const WorldPose& PoseOf(const BoxCollider& collider) const;
  ParentPose& FindParent(const BoxCollider& collider, const GameObject& parent) const;
  const Box& BoxOf(const BoxCollider& collider) const;
  Rigidbody* OwnerOf(BoxCollider& collider);
  void Compact();
  void SyncBullet();
  void SyncBody(Rigidbody& body, const std::vector<BoxCollider*>& solids);
  void SyncStatic(BoxCollider& collider);
  void DropBody(Rigidbody& body);
  void DropStatic(BoxCollider& collider);
  void Integrate(Rigidbody& body, float dt);
  void Simulate(float dt);
  void CollectTouches();
  void FindCollisions();
  void FindContacts();
  static bool Overlaps(const Box& body, Vec3 sweep, const Box& volume);

  Engine& engine_;
  std::unique_ptr<Bullet> bullet_;
  std::vector<Rigidbody*> bodies_;
  std::vector<BoxCollider*> colliders_;
  bool dirty_ = false;
  std::uint64_t epoch_ = 1;  // bumped whenever a body or collider joins or leaves
  std::uint64_t steps_ = 0;
  std::vector<Contact> contacts_;
  // Scratch, kept between steps so a step allocates nothing once warm.
  std::vector<Volume> volumes_;
  std::vector<Solid> solids_;
  std::vector<Group> groups_;
  std::vector<std::pair<GameObject*, GameObject*>> overlaps_;
  std::vector<Delivery> deliveries_;
  std::vector<Touch> touching_;                        // solid pairs in contact after the last step
  std::vector<Touch> touches_;                         // scratch: this step's
  std::vector<Touch> hits_;                            // scratch: this step's new ones, to deliver
  std::vector<std::vector<BoxCollider*>> bodySolids_;  // scratch: solid boxes per body slot
  // This step's trigger volumes and bodies' solid boxes, with their owners.
  std::vector<std::pair<BoxCollider*, Rigidbody*>> stepped_;
  mutable std::vector<const btCollisionObject*> rayCandidates_;  // scratch of RaycastSolid
  mutable std::vector<ParentPose> parents_;  // emptied when anything leaves the world
  mutable std::uint64_t stamps_ = 0;         // the last pose stamp given
  std::uint64_t passes_ = 0;
  std::uint64_t pass_ = 0;  // the pass under way; 0 outside one
};

}  // namespace tdk
