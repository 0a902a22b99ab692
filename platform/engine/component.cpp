/*
 * Links a component to its object and engine, and passes enabling, routines and delayed calls on
 * to that engine, which holds the pending calls. Most operations do nothing or just store a flag
 * while the component is unattached, but transform() and engine() need an object.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace tdk {

Component::Component() : token_(std::make_shared<LifeToken>()) { token_->component = this; }

// Sharing the token would let one copy's destructor clear the other's pointer. Members not listed,
// such as object_ and routines_, take their defaults.
Component::Component(const Component& other)
    : token_(std::make_shared<LifeToken>()), enabled_(other.enabled_) {
  token_->component = this;
}

// A handle can keep the token alive after the component, so the pointer must not dangle.
Component::~Component() { token_->component = nullptr; }

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return *object_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the engine is told, so code run by that call reads the new value.
  enabled_ = enabled;
  if (Engine* e = object_ != nullptr ? object_->GetEngine() : nullptr) {
    if (object_->GetScene()->IsLive()) e->OnComponentEnabledChanged(*this);
  }
}

RoutineId Component::StartCoroutine(Routine routine) {
  Engine* e = object_ != nullptr ? object_->GetEngine() : nullptr;
  if (e == nullptr || !object_->ActiveInHierarchy() || destroyed_) {
    // As in the engine the game was written for: a hidden object cannot start routines.
    if (e != nullptr) {
      e->log().Error("Coroutine couldn't be started because the game object '" + object_->Name() +
                     "' is inactive!");
    }
    return {};
  }
  // Counted before the start, because the routine runs at once to its first wait; a
  // StopAllCoroutines in that stretch would otherwise see zero and return early.
  ++routines_;
  return e->routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
  if (Engine* e = object_ != nullptr ? object_->GetEngine() : nullptr) e->routines().Stop(id);
}

void Component::StopAllCoroutines() {
  // The count is an upper bound, so zero proves there is nothing to stop.
  if (routines_ == 0) return;
  if (Engine* e = object_ != nullptr ? object_->GetEngine() : nullptr) e->routines().StopAll(*this);
  routines_ = 0;
}

void Component::Invoke(std::string_view method, float seconds) {
  InvokeRepeating(method, seconds, -1.f);
}

void Component::InvokeRepeating(std::string_view method, float seconds, float rate) {
  Engine* e = object_ != nullptr ? object_->GetEngine() : nullptr;
  if (e == nullptr) return;
  const MethodInfo* m = Info().Method(method);
  // An unknown name or a method with parameters is refused here, so it never enters the queue.
  if (m == nullptr || m->arity != 0) {
    e->log().Error("Trying to Invoke method: " + std::string(Info().Name()) + "." +
                   std::string(method) + " couldn't be called.");
    return;
  }
  // The due time is absolute: 2 seconds asked at 12.5 gives 14.5. Repeated requests for one method
  // queue separately, and cancelling by name removes them all.
  e->invokes_.push_back({Ref<Component>(this), std::string(method),
                         e->time().timeExact() + static_cast<double>(seconds), rate,
                         e->nextInvoke_++});
}

void Component::CancelInvoke() {
  if (Engine* e = object_ != nullptr ? object_->GetEngine() : nullptr) {
    std::erase_if(e->invokes_, [this](const auto& call) { return call.owner.get() == this; });
  }
}

void Component::CancelInvoke(std::string_view method) {
  if (Engine* e = object_ != nullptr ? object_->GetEngine() : nullptr) {
    std::erase_if(e->invokes_, [&](const auto& call) {
      return call.owner.get() == this && call.method == method;
    });
  }
}

bool Component::IsInvoking(std::string_view method) const {
  const Engine* e = object_ != nullptr ? object_->GetEngine() : nullptr;
  if (e == nullptr) return false;
  for (const auto& call : e->invokes_) {
    if (call.owner.get() == this && call.method == method) return true;
  }
  return false;
}

}  // namespace tdk
