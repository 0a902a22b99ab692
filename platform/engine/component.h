#pragma once
// The base of every behaviour attached to a GameObject. The engine calls its hooks at fixed
// moments of the frame (docs/frame-order.md).

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/routine_scheduler.h"

namespace tdk {

class ClassInfo;
class Engine;
class GameObject;
class Transform;

/// A physical contact reported to OnCollisionEnter.
struct Collision {
  GameObject* other = nullptr;  ///< the object hit
  float relativeSpeed = 0.f;    ///< closing speed at the contact, m/s
};

class Component {
 public:
  Component();
  /// A copy has a fresh identity and is attached to nothing; only its fields are copied.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  /// The class's reflection table (designer-facing type name, fields, operations).
  virtual const ClassInfo& Info() const = 0;
  /// A copy of this component's fields, for Instantiate.
  virtual std::unique_ptr<Component> Clone() const = 0;

  /// The object this component is attached to.
  GameObject& gameObject() const { return *object_; }
  /// False for a component made on its own, not (yet) added to an object.
  bool Attached() const { return object_ != nullptr; }
  /// The transform of that object.
  Transform& transform() const;
  /// The engine running this component's scene.
  Engine& engine() const;

  /// The designer's enabled flag.
  bool Enabled() const { return enabled_; }
  /// Enables or disables the component (OnEnable/OnDisable when its object is active).
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy: its hooks run.
  bool IsActiveAndEnabled() const { return live_; }

  /// Starts a step routine owned by this component; it runs at once up to its first wait.
  RoutineId StartCoroutine(Routine routine);
  /// Stops one of this component's routines.
  void StopCoroutine(RoutineId id);
  /// Stops all of this component's routines.
  void StopAllCoroutines();

  /// Calls the operation named `method` (by reflection) after `seconds` of scaled time.
  void Invoke(std::string_view method, float seconds);
  /// Like Invoke, then again every `rate` seconds.
  void InvokeRepeating(std::string_view method, float seconds, float rate);
  /// Cancels every pending delayed call of this component.
  void CancelInvoke();
  /// Cancels the pending delayed calls of one operation.
  void CancelInvoke(std::string_view method);
  /// True while a delayed call of `method` is pending.
  bool IsInvoking(std::string_view method) const;

  /// Identity token shared with handles to this component.
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

  // Hooks. A hook runs only while the component is enabled and its object active in the
  // hierarchy; Awake runs once, when the object is first active, whatever the flag says.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { hooks_ &= static_cast<std::uint8_t>(~kUpdateHook); }
  virtual void LateUpdate() { hooks_ &= static_cast<std::uint8_t>(~kLateUpdateHook); }
  virtual void FixedUpdate() { hooks_ &= static_cast<std::uint8_t>(~kFixedUpdateHook); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(GameObject& other) { (void)other; }
  virtual void OnTriggerStay(GameObject& other) { (void)other; }
  virtual void OnTriggerExit(GameObject& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnMouseDown() {}

 private:
  friend class Engine;
  friend class GameObject;

  // The per-frame hooks; a base hook clears its bit the first time it runs, so the engine
  // stops calling hooks a class does not override.
  static constexpr std::uint8_t kUpdateHook = 1;
  static constexpr std::uint8_t kLateUpdateHook = 2;
  static constexpr std::uint8_t kFixedUpdateHook = 4;

  GameObject* object_ = nullptr;
  std::shared_ptr<LifeToken> token_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;
  bool destroyed_ = false;
  std::uint8_t hooks_ = kUpdateHook | kLateUpdateHook | kFixedUpdateHook;
  int slots_[3] = {-1, -1, -1};  // positions in the engine's Update/LateUpdate/FixedUpdate lists
  int routines_ = 0;             // routines started, an upper bound of those running
};

}  // namespace tdk
