#pragma once
// Scene objects: a tree of named, tagged GameObjects, each with a transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace tdk {

class Engine;
class Scene;

/// Where an object is in the world, with its scale.
struct WorldPose {
  Vec3 position;              ///< world position
  Quat rotation;              ///< world rotation
  Vec3 scale{1.f, 1.f, 1.f};  ///< product of the scales up the tree
};

/// Position, rotation and scale of an object, relative to its parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  Vec3 localPosition;              ///< position in the parent's space
  Quat localRotation;              ///< rotation relative to the parent
  Vec3 localScale{1.f, 1.f, 1.f};  ///< scale relative to the parent

  /// World position.
  Vec3 Position() const;
  /// Moves the object to a world position.
  void SetPosition(Vec3 world);
  /// World rotation.
  Quat Rotation() const;
  /// World position, rotation and scale in one walk up the tree.
  WorldPose World() const;
  /// The world pose this transform has under a parent whose world pose is `parent`.
  WorldPose Under(const WorldPose& parent) const;
  /// Turns the object to a world rotation.
  void SetRotation(Quat world);
  /// Moves by `delta` in the object's own axes.
  void Translate(Vec3 delta) { localPosition = localPosition + localRotation * delta; }
  /// Turns by Euler angles (degrees) about the object's own axes.
  void Rotate(Vec3 degrees) { localRotation = localRotation * Quat::Euler(degrees); }
  /// World forward axis (+z).
  Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
  /// World right axis (+x).
  Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
  /// World up axis (+y).
  Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
  /// The object this transform belongs to.
  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;
  GameObject* owner_;
};

class GameObject {
 public:
  /// The tag of objects nobody tagged.
  static constexpr std::string_view kUntagged = "Untagged";
  /// The layer of interface objects.
  static constexpr int kUiLayer = 5;

  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  /// Object name.
  const std::string& Name() const { return name_; }
  /// Renames the object.
  void SetName(std::string name) { name_ = std::move(name); }
  /// Tag ("Untagged" by default).
  const std::string& Tag() const { return tag_; }
  /// Sets the tag.
  void SetTag(std::string_view tag) { tag_ = tag; }
  /// True when the tag equals `tag`.
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer number (5 = interface).
  int Layer() const { return layer_; }
  /// Sets the layer.
  void SetLayer(int layer) { layer_ = layer; }

  /// The object's own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and all its ancestors.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object: OnEnable/OnDisable below it, routines stopped when hidden.
  void SetActive(bool active);

  /// The transform.
  Transform& transform() { return transform_; }
  /// The transform (read-only).
  const Transform& transform() const { return transform_; }

  /// Parent object, nullptr at the root.
  GameObject* Parent() const { return parent_; }
  /// Child objects in order.
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  /// Creates a child object (hooks of its components run as they are added, if live).
  GameObject& CreateChild(std::string name);
  /// Moves this object under `parent` (nullptr: a root of its scene), keeping local values.
  void SetParent(GameObject* parent);
  /// Moves the object to `index` among its siblings (clamped): later siblings draw and take
  /// touches over earlier ones.
  void SetSiblingIndex(std::size_t index);
  /// Descendant by relative path "A/B" (inactive ones too), nullptr if absent.
  GameObject* FindChild(std::string_view path) const;
  /// Path from the root of its scene, "Canvas/Panel/Button".
  std::string Path() const;
  /// Scene holding the object (nullptr for a detached template).
  Scene* GetScene() const { return scene_; }
  /// Engine of that scene (nullptr for a detached template).
  Engine* GetEngine() const;
  /// True once Destroy has been asked for this object or an ancestor.
  bool IsDestroyed() const;

  /// Attaches a new component; its Awake/OnEnable run at once when the object is live.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  /// First component of type T (or derived), nullptr if none.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  /// GetComponent<T>, remembered in `cache` between calls: looked for again only once the one
  /// remembered is gone or is another object's (`cache` copied along with its component).
  template <class T>
  T* GetComponent(Ref<T>& cache) const {
    T* found = cache.get();
    if (found == nullptr || &found->gameObject() != this) {
      found = GetComponent<T>();
      cache = found;
    }
    return found;
  }
  /// Every component of type T (or derived) on this object.
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  /// First component of type T here or below (inactive objects only when asked).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && scene_ != nullptr) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (!includeInactive && !child->activeSelf_) continue;
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  /// Every component of type T here and below.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk([&](const GameObject& o) {
      if (!includeInactive && !o.activeSelf_) return false;
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  /// First component whose designer-facing type name is `typeName`.
  Component* GetComponentByName(std::string_view typeName) const;
  /// All components in order.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Visits this object and its descendants depth first; the visitor returns false to skip
  /// an object's children.
  template <class Visitor>
  void Walk(Visitor&& visit) const {
    if (!visit(*this)) return;
    for (const auto& child : children_) child->Walk(visit);
  }

  /// Identity token shared with handles to this object.
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 private:
  friend class Engine;
  friend class Scene;
  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  void SetSceneRecursive(Scene* scene);

  std::string name_;
  std::string tag_{kUntagged};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool tornDown_ = false;  // its components have had OnDestroy; it is about to be freed
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> token_;
};

/// Shows or hides the object a handle names; nothing when it is gone or was never set.
inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace tdk
