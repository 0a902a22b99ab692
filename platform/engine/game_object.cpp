/*
 * Keeps the object tree and derives world poses and active state from it. Only local transform
 * values are stored, so each world query walks up the parents, and the setters convert back
 * through the parent's pose. Parents own children through unique_ptr and scenes own roots, so a
 * move takes the object out of one list and puts it in another. In a live scene, changes of
 * activity and new components go to the engine, which runs the hooks; elsewhere only the flags are
 * updated.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scene.h"

namespace tdk {

namespace {
WorldPose WorldOf(const GameObject* o) {
  if (o == nullptr) return {};
  const Transform& t = o->transform();
  // A root's world pose is its local one; composing it with the identity only costs time.
  if (o->Parent() == nullptr) return {t.localPosition, t.localRotation, t.localScale};
  return t.Under(WorldOf(o->Parent()));
}

// Divides per axis, giving 0 where the divisor is 0, so a parent flattened on one axis yields a
// finite local position.
Vec3 Divide(Vec3 a, Vec3 b) {
  auto safe = [](float x, float y) { return y == 0.f ? 0.f : x / y; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

// Scales first, then rotates, then moves: under an unrotated parent at x = 10 with scale 2, local
// x = 3 lands at 10 + 2 * 3 = 16.
WorldPose Transform::Under(const WorldPose& parent) const {
  return {parent.position + parent.rotation * (parent.scale * localPosition),
          parent.rotation * localRotation, parent.scale * localScale};
}

Vec3 Transform::Position() const { return WorldOf(owner_).position; }

void Transform::SetPosition(Vec3 world) {
  const WorldPose parent = WorldOf(owner_->Parent());
  // Undoes Under in reverse order: world x = 16 gives (16 - 10) / 2 = 3.
  localPosition = Divide(parent.rotation.Inverse() * (world - parent.position), parent.scale);
}

Quat Transform::Rotation() const { return WorldOf(owner_).rotation; }

WorldPose Transform::World() const { return WorldOf(owner_); }

void Transform::SetRotation(Quat world) {
  localRotation = WorldOf(owner_->Parent()).rotation.Inverse() * world;
}

GameObject::GameObject(std::string name)
    : name_(std::move(name)), token_(std::make_shared<LifeToken>()) {
  token_->object = this;
}

GameObject::~GameObject() {
  // Handles share this token, so it is cleared first, before the components' destructors run.
  token_->object = nullptr;
  // Components go before children, as they may refer down the tree while dying.
  components_.clear();
  children_.clear();
}

Engine* GameObject::GetEngine() const { return scene_ != nullptr ? &scene_->GetEngine() : nullptr; }

bool GameObject::IsDestroyed() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (o->destroyed_) return true;
  }
  return false;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // activeInHierarchy_ is left as it was here; the engine gets the object with only activeSelf_
  // changed.
  if (scene_ != nullptr && scene_->IsLive()) {
    scene_->GetEngine().OnObjectActiveChanged(*this);
  } else {
    RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
  }
}

void GameObject::RefreshActive(bool parentActive) {
  activeInHierarchy_ = activeSelf_ && parentActive;
  // A child whose own flag is off stays inactive when its parent is shown.
  for (auto& child : children_) child->RefreshActive(activeInHierarchy_);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

GameObject& GameObject::CreateChild(std::string name) {
  auto child = std::make_unique<GameObject>(std::move(name));
  GameObject& ref = *child;
  child->parent_ = this;
  child->scene_ = scene_;
  child->RefreshActive(activeInHierarchy_);
  children_.push_back(std::move(child));
  return ref;
}

void GameObject::SetSiblingIndex(std::size_t index) {
  if (parent_ == nullptr && scene_ == nullptr) return;
  auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  const auto it =
      std::find_if(siblings.begin(), siblings.end(),
                   [this](const std::unique_ptr<GameObject>& o) { return o.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  // The index counts the list without this object: in A, B, C, moving A to 1 gives B, A, C, and 9
  // is clamped to the end.
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())),
                  std::move(self));
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  if (parent_ == nullptr && scene_ == nullptr) return;  // a detached root belongs to its maker
  for (const GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  std::unique_ptr<GameObject> self;
  auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      self = std::move(*it);
      siblings.erase(it);
      break;
    }
  }
  if (!self) return;
  // Read before the move, since the engine is told only when the effective state differs under the
  // new parent.
  const bool wasActive = activeInHierarchy_;
  parent_ = parent;
  Scene* target = parent != nullptr ? parent->scene_ : scene_;
  if (parent != nullptr) {
    parent->children_.push_back(std::move(self));
  } else {
    target->roots_.push_back(std::move(self));
  }
  // Done before the engine call, so GetEngine answers for the new scene across the whole subtree.
  SetSceneRecursive(target);
  if (target != nullptr && target->IsLive()) {
    const bool nowActive = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (nowActive != wasActive) {
      target->GetEngine().OnObjectActiveChanged(*this);
      return;
    }
  }
  RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    // Takes the first child of that name and does not backtrack: with two children "A", "A/B"
    // fails if only the second holds B. An empty path returns this object.
    for (const auto& child : current->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
  return parent_ != nullptr ? parent_->Path() + "/" + name_ : name_;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (c->Info().IsA(typeName)) return c.get();
  }
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.object_ = this;
  components_.push_back(std::move(component));
  // Comes last, so hooks run at this point already find the component's object set and the
  // component in the list.
  if (scene_ != nullptr && scene_->IsLive()) scene_->GetEngine().OnComponentAttached(ref);
}

}  // namespace tdk
