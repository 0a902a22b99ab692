#pragma once
// Typed handles to objects and components that may die: a handle reads as null once its
// target is gone, so a component never follows a dangling pointer.

#include <memory>
#include <type_traits>

namespace tdk {

class GameObject;
class Component;

/// Shared between a target and its handles; the target clears it when it dies.
struct LifeToken {
  GameObject* object = nullptr;    ///< set when the target is an object
  Component* component = nullptr;  ///< set when the target is a component
};

/// A handle to a GameObject or to a component of type T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Handle to `target` (null for nullptr).
  Ref(T* target) : token_(target != nullptr ? target->Token() : nullptr) {}
  /// Handle conversion to a base type.
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : token_(other.Token()) {}

  /// The target, or nullptr when it is gone or was never set.
  T* get() const {
    if (!token_) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return token_->object;
    } else {
      return static_cast<T*>(token_->component);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  /// The shared token (for conversions between handle types).
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  std::shared_ptr<LifeToken> token_;
};

}  // namespace tdk
