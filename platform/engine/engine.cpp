/*
 * Drives the game from Frame, which advances time and input, then runs starts, fixed steps,
 * interface, updates, coroutines, delayed calls, late updates, destroys and rendering, and
 * switches scenes last. Scenes own object trees, and Awaken, SetLive and TearDown move a component
 * through its life. SetLive enters live components in per-hook lists that RunList walks, so a hook
 * never needs a tree search. Game hooks may add, hide, move or destroy things at nearly any point,
 * so loops here go by index, hold Refs or work on snapshots. Destroy and the scene loads therefore
 * only queue work, which Frame carries out at fixed places.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/engine/joint_save.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/engine/web.h"

namespace tdk {

Engine::Engine(Log& log, SceneRegistry scenes, EngineServices services)
    : log_(log),
      scenes_(std::move(scenes)),
      services_(services),
      application_(log),
      routines_(log),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", *this)),
      physics_(std::make_unique<Physics>(*this)) {
  // The persistent scene has no build phase, so it is live from the start and AddRoot wakes active
  // objects added to it at once.
  persistent_->live_ = true;
  // A save that a crash cut short is finished before any scene reads the files.
  if (services_.store != nullptr && services_.files != nullptr)
    CompleteJointSaves(*services_.store, *services_.files, log_);
}

Engine::~Engine() {
  // Objects die before the lists and routines they are registered in.
  if (active_) TearDownScene(*active_);
  // Both scenes are torn down before either is freed, so a dying object's hooks can still reach
  // objects of the other scene.
  TearDownScene(*persistent_);
  active_.reset();
  persistent_.reset();
}

PlayerStore& Engine::store() const {
  // The four service accessors need the service to have been passed to the constructor. Code that
  // can do without one tests the pointer in services_ instead, as Frame does for web.
  assert(services_.store != nullptr);
  return *services_.store;
}
Web& Engine::web() const {
  assert(services_.web != nullptr);
  return *services_.web;
}
DataFolder& Engine::files() const {
  assert(services_.files != nullptr);
  return *services_.files;
}
Settings& Engine::settings() const {
  assert(services_.settings != nullptr);
  return *services_.settings;
}

// ---- frame -----------------------------------------------------------------------------

void Engine::Frame(float unscaledDelta) {
  // Time comes first because the steps below read it, and the coroutine clock follows before
  // callbacks or hooks can start a coroutine.
  time_.BeginFrame(unscaledDelta);
  routines_.SetClock(time_.timeExact(), time_.frameCount());
  if (services_.web != nullptr) services_.web->Pump();
  for (const auto& pump : pumps_) pump();
  input_.BeginFrame();
  // RunList skips components that have not started, so running starts here lets a component queued
  // last frame get its fixed, normal and late updates in this one.
  RunStarts();
  RunFixedSteps();
  ui_.Process(*this);
  RunList(kUpdateList, &Component::Update, Component::kUpdateHook);
  routines_.Tick(time_.timeExact(), time_.frameCount());
  RunInvokes();
  RunList(kLateList, &Component::LateUpdate, Component::kLateUpdateHook);
  // Objects due to die go before rendering, so they are not in this frame's picture, but after the
  // late updates, which may still use them.
  RunDestroys();
  if (render_) render_();
  input_.EndFrame();
  // Last, because a switch frees the whole active scene: no hook list is being walked and no hook
  // of that scene is still running.
  RunSceneLoad();
}

void Engine::RunStarts() {
  // Starts queued while these run (objects created in a Start) wait for the next frame.
  std::vector<Ref<Component>> batch = std::move(pendingStarts_);
  // A moved-from vector has no guaranteed content; clearing makes it surely empty for the starts
  // queued below.
  pendingStarts_.clear();
  for (const Ref<Component>& ref : batch) {
    Component* c = ref.get();
    if (c == nullptr) continue;
    // Cleared even when the component is not live now: if it was disabled before its start,
    // SetLive can queue it again once it is enabled.
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunFixedSteps() {
  // Leftover time carries over to later frames. If the step were 0.02 s, 0.05 s accumulated would
  // run two steps and keep 0.01 s; a short frame may run none.
  time_.fixedAccumulator_ += time_.frameDelta_;
  while (time_.fixedAccumulator_ >= static_cast<double>(Time::kFixedDeltaTime)) {
    time_.fixedAccumulator_ -= static_cast<double>(Time::kFixedDeltaTime);
    time_.fixedTime_ += static_cast<double>(Time::kFixedDeltaTime);
    // Fixed hooks read the step length as their delta time; the frame's own value is put back
    // after the loop for the updates that follow.
    time_.deltaTime_ = Time::kFixedDeltaTime;
    RunList(kFixedList, &Component::FixedUpdate, Component::kFixedUpdateHook);
    physics_->Step(Time::kFixedDeltaTime);
  }
  time_.deltaTime_ = time_.frameDelta_;
}

void Engine::RunList(HookList list, void (Component::*hook)(), std::uint8_t bit) {
  auto& entries = lists_[list];
  const std::size_t count = entries.size();  // components added meanwhile wait a frame
  // By index, since a hook that enables a component can grow the vector and move its storage.
  // Removal leaves a null in place, so positions do not shift during the walk.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = entries[i];
    if (c == nullptr || !c->started_) continue;
    (c->*hook)();
    // A component whose hook bit is clear after the call is dropped from the list. The slot is
    // compared again because the hook may have disabled the component and enabled it anew, which
    // gives it a different slot further on.
    if ((c->hooks_ & bit) == 0 && entries[i] == c) RemoveFromList(list, *c);
  }
  if (listDirty_[list]) CompactList(list);
}

void Engine::AddToList(HookList list, Component& c) {
  // Indexed by HookList, so the order must match the values of kUpdateList, kLateList and
  // kFixedList.
  static constexpr std::uint8_t kBits[3] = {Component::kUpdateHook, Component::kLateUpdateHook,
                                            Component::kFixedUpdateHook};
  // A slot of -1 means not listed; the test keeps a component from being entered twice and so
  // called twice a frame.
  if ((c.hooks_ & kBits[list]) == 0 || c.slots_[list] >= 0) return;
  c.slots_[list] = static_cast<int>(lists_[list].size());
  lists_[list].push_back(&c);
}

void Engine::RemoveFromList(HookList list, Component& c) {
  const int slot = c.slots_[list];
  if (slot < 0) return;
  // Only blanked, not erased: RunList may be walking this list, and erasing would shift the others
  // away from their recorded slots. CompactList closes the gap after the walk.
  lists_[list][static_cast<std::size_t>(slot)] = nullptr;
  c.slots_[list] = -1;
  listDirty_[list] = true;
}

void Engine::CompactList(HookList list) {
  auto& entries = lists_[list];
  std::size_t out = 0;
  for (Component* c : entries) {
    if (c == nullptr) continue;
    // Slots must follow the move or a later removal would blank someone else. From [A, null, C], C
    // goes to index 1 with slot 1 and the size becomes 2; the calling order is kept.
    c->slots_[list] = static_cast<int>(out);
    entries[out++] = c;
  }
  entries.resize(out);
  listDirty_[list] = false;
}

void Engine::RunInvokes() {
  const double now = time_.timeExact();
  // Calls whose owner is gone are dropped first.
  std::erase_if(invokes_, [](const DelayedCall& call) { return !call.owner; });
  // Earliest first; equal times keep the order they were asked in. The calls stay listed until
  // they run, so one of them can still cancel the others, or a repeating one itself.
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const DelayedCall& call : invokes_) {
    if (call.due <= now) due.emplace_back(call.due, call.id);
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [when, id] : due) {
    // Looked up again by id, because an earlier call in this batch may have cancelled this one or
    // added others and so moved the entries.
    auto it = std::find_if(invokes_.begin(), invokes_.end(),
                           [id = id](const DelayedCall& call) { return call.id == id; });
    if (it == invokes_.end() || !it->owner) continue;
    Component& c = *it->owner;
    // Copied, since the entry may be erased below or by the called method itself.
    const std::string method = it->method;
    if (it->rate > 0.f) {
      it->due += static_cast<double>(it->rate);
      // Keeps the rhythm when on time, but skips missed runs after a long frame. With due 1.0 and
      // rate 0.5, now 1.2 gives 1.5; now 3.2 gives 3.7 rather than a burst of late calls.
      if (it->due <= now) it->due = now + static_cast<double>(it->rate);
    } else {
      // Removed before the call, so the method can schedule itself again without its old entry in
      // the way.
      invokes_.erase(it);
    }
    const CallResult result = CallMethod(c, method, {});
    if (!result.ok) log_.Error("Delayed call " + method + " failed: " + result.error);
  }
}

void Engine::RunDestroys() {
  const double now = time_.timeExact();
  std::vector<PendingDestroy> due;
  // Due entries move to a list of their own, because teardown hooks may call Destroy and grow
  // destroys_. What they add waits for the next frame.
  std::erase_if(destroys_, [&](PendingDestroy& d) {
    if (d.due > now) return false;
    due.push_back(std::move(d));
    return true;
  });
  for (PendingDestroy& d : due) {
    if (Component* c = d.component.get()) {
      // Hooks run while the component is still owned by its object; the erase below then frees it.
      TearDown(*c);
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const auto& owned) { return owned.get() == c; });
    } else if (GameObject* o = d.object.get()) {
      TearDown(*o);
      if (o->parent_ == nullptr && o->scene_ == nullptr) continue;  // its maker owns it
      // The owner is looked up after teardown, since a hook may have moved the object to another
      // parent or scene.
      auto& siblings = o->parent_ != nullptr ? o->parent_->children_ : o->scene_->roots_;
      std::erase_if(siblings, [o](const auto& owned) { return owned.get() == o; });
    }
  }
}

// ---- scenes ------------------------------------------------------------------------------

bool Engine::LoadScene(std::string_view name) {
  const SceneRegistry::Entry* entry = scenes_.Find(name);
  if (entry == nullptr) {
    log_.Error("Scene '" + std::string(name) +
               "' couldn't be loaded because it has not been added to the build");
    return false;
  }
  pendingLoad_ = entry;
  // The latest request wins: a direct load drops a background one still in progress, and
  // LoadSceneAsync likewise clears a pending direct load.
  asyncLoad_.reset();
  return true;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(std::string_view name) {
  const SceneRegistry::Entry* entry = scenes_.Find(name);
  if (entry == nullptr) {
    LoadScene(name);  // logs the error
    return nullptr;
  }
  pendingLoad_ = nullptr;
  asyncLoad_ = std::make_shared<SceneLoad>();
  asyncLoad_->scene = entry->name;
  return asyncLoad_;
}

void Engine::PreloadStep() {
  // preloaded_ counts the jobs already taken, so each call runs at most one and does nothing once
  // they are used up.
  if (preloaded_ == preloads_.size()) return;
  // Moved out first: a job may queue more.
  std::function<void()> job = std::move(preloads_[preloaded_++]);
  job();
}

void Engine::RunSceneLoad() {
  if (asyncLoad_) {
    // A background load reports progress over a few frames, then activates.
    if (asyncLoad_->progress < 0.9f) {
      // Starting from 0, three calls bring progress to 0.3, 0.6 and 0.9, and the fourth activates
      // the scene.
      asyncLoad_->progress = std::min(0.9f, asyncLoad_->progress + 0.3f);
      return;
    }
    // Taken out of the member first, so a load requested while the new scene wakes is kept for a
    // later frame instead of being overwritten.
    std::shared_ptr<SceneLoad> load = std::move(asyncLoad_);
    ActivateScene(*scenes_.Find(load->scene));
    load->progress = 1.f;
    load->isDone = true;
    return;
  }
  if (pendingLoad_ != nullptr) {
    // Cleared before activation for the same reason: a waking object may ask for the next scene.
    const SceneRegistry::Entry* entry = std::exchange(pendingLoad_, nullptr);
    ActivateScene(*entry);
  }
}

void Engine::ActivateScene(const SceneRegistry::Entry& entry) {
  if (active_) {
    // The old scene is torn down and freed before the new one is built, so the two never coexist
    // as active content.
    TearDownScene(*active_);
    active_.reset();
  }
  // Drops queued destroys whose target was freed with the old scene; those aimed at persistent
  // objects stay.
  std::erase_if(destroys_, [](const PendingDestroy& d) { return !d.object && !d.component; });
  active_ = std::make_unique<Scene>(entry.name, *this);
  // Roots past this count were moved to the persistent scene by the build itself and still have to
  // be woken below.
  const std::size_t kept = persistent_->roots_.size();
  if (entry.builder) entry.builder(*active_);
  // Set only after the build: until then AddRoot and Instantiate wake nothing in this scene, so no
  // Awake sees a half-built scene.
  active_->live_ = true;
  ++sceneLoads_;
  // The roots as built, with those the build kept across loads: a waking one may move another
  // (DontDestroyOnLoad, SetParent), which still wakes; roots added meanwhile wake themselves.
  std::vector<Ref<GameObject>> roots;
  for (const auto& root : active_->roots_) roots.emplace_back(root.get());
  for (std::size_t i = kept; i < persistent_->roots_.size(); ++i) {
    roots.emplace_back(persistent_->roots_[i].get());
  }
  for (const Ref<GameObject>& ref : roots) {
    GameObject* root = ref.get();
    if (root == nullptr) continue;
    // Recomputed from the current parent, as an earlier root's hooks may have placed this one
    // under another object.
    root->RefreshActive(root->parent_ == nullptr || root->parent_->activeInHierarchy_);
    if (root->activeInHierarchy_) ActivateTree(*root);
  }
}

void Engine::AddRoot(Scene& scene, std::unique_ptr<GameObject> object) {
  GameObject& ref = *object;
  ref.parent_ = nullptr;
  ref.SetSceneRecursive(&scene);
  ref.RefreshActive(true);
  // The scene owns the object before any hook runs, so a search made from Awake can find it. The
  // reference stays valid because only the pointer moves.
  scene.roots_.push_back(std::move(object));
  if (scene.live_ && ref.activeInHierarchy_) ActivateTree(ref);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // Only roots belong to a scene, so the topmost ancestor is moved and the whole tree with it. No
  // hooks run for the move.
  GameObject* root = &object;
  while (root->parent_ != nullptr) root = root->parent_;
  Scene* from = root->scene_;
  if (from == nullptr || from == persistent_.get()) return;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                         [root](const auto& r) { return r.get() == root; });
  if (it == from->roots_.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from->roots_.erase(it);
  owned->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
}

// ---- lifecycle ---------------------------------------------------------------------------

void Engine::Awaken(Component& c) {
  // Awake runs at most once per component; the flag is set before the call, so a hook that leads
  // back here does not repeat it.
  if (c.awoken_ || c.destroyed_) return;
  // Added below an object whose teardown has run (by a dying component's hook): it is freed
  // with that object, so it must never join the hook lists.
  for (const GameObject* o = c.object_; o != nullptr; o = o->parent_) {
    if (o->tornDown_) {
      c.destroyed_ = true;
      return;
    }
  }
  c.awoken_ = true;
  c.Awake();
}

void Engine::SetLive(Component& c, bool live) {
  // Going live is refused once destroyed, but going dead is still allowed: TearDown sets
  // destroyed_ first and relies on this call for OnDisable.
  if (c.live_ == live || (live && c.destroyed_)) return;
  c.live_ = live;
  if (live) {
    // Listed before OnEnable, so a component that disables itself in that hook is properly taken
    // out again.
    AddToList(kUpdateList, c);
    AddToList(kLateList, c);
    AddToList(kFixedList, c);
    // Start is queued once in a component's life, not on each enable; while it waits, further
    // enables add no second entry.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStarts_.emplace_back(&c);
    }
    c.OnEnable();
  } else {
    RemoveFromList(kUpdateList, c);
    RemoveFromList(kLateList, c);
    RemoveFromList(kFixedList, c);
    c.OnDisable();
  }
}

void Engine::ActivateTree(GameObject& root) {
  // Flags first, so every hook below sees the whole subtree as active.
  root.RefreshActive(root.parent_ == nullptr || root.parent_->activeInHierarchy_);
  std::vector<Ref<GameObject>> order;
  root.Walk([&](const GameObject& o) {
    if (!o.activeInHierarchy_) return false;
    order.emplace_back(const_cast<GameObject*>(&o));
    return true;
  });
  for (const Ref<GameObject>& ref : order) {
    GameObject* o = ref.get();
    // The size is read anew each round, so components added by a hook are reached too, and the Ref
    // is read again because a hook may have freed the object.
    for (std::size_t i = 0; o != nullptr && i < o->components_.size(); ++i) {
      if (!o->activeInHierarchy_) break;  // a hook hid it again
      Component& c = *o->components_[i];
      Awaken(c);
      if (c.enabled_ && o->activeInHierarchy_ && !c.destroyed_) SetLive(c, true);
      o = ref.get();
    }
  }
}

void Engine::DeactivateTree(GameObject& root) {
  // Collected before the flags change, since afterwards the hierarchy flag no longer tells which
  // objects were active. The root is taken whatever its flag says.
  std::vector<Ref<GameObject>> order;
  root.Walk([&](const GameObject& o) {
    if (!o.activeInHierarchy_ && &o != &root) return false;
    order.emplace_back(const_cast<GameObject*>(&o));
    return true;
  });
  root.RefreshActive(root.parent_ == nullptr ? true : root.parent_->activeInHierarchy_);
  for (const Ref<GameObject>& ref : order) {
    GameObject* o = ref.get();
    if (o == nullptr) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      c.StopAllCoroutines();
      // Checked per component, because an OnDisable hook may have shown the object again.
      if (!o->activeInHierarchy_) SetLive(c, false);
    }
  }
}

void Engine::OnObjectActiveChanged(GameObject& object) {
  const bool parentActive = object.parent_ == nullptr || object.parent_->activeInHierarchy_;
  const bool nowActive = object.activeSelf_ && parentActive;
  // No hooks when the effective state is the same. Showing a child of a hidden parent, for
  // example, changes only its own flag; it wakes when the parent is shown.
  if (nowActive == object.activeInHierarchy_) {
    object.RefreshActive(parentActive);
    return;
  }
  if (nowActive) {
    ActivateTree(object);
  } else {
    DeactivateTree(object);
  }
}

void Engine::OnComponentAttached(Component& c) {
  // On a hidden object nothing runs yet; ActivateTree wakes the component when the object is first
  // shown.
  if (!c.object_->activeInHierarchy_) return;
  Awaken(c);
  if (c.enabled_ && c.object_->activeInHierarchy_) SetLive(c, true);
}

void Engine::OnComponentEnabledChanged(Component& c) {
  if (!c.object_->activeInHierarchy_ || c.destroyed_) return;
  Awaken(c);
  // Reads enabled_ after Awaken, because Awake may have changed it.
  SetLive(c, c.enabled_);
}

void Engine::TearDown(Component& c) {
  if (c.destroyed_) return;
  // Set before the hooks, so teardown cannot run twice and no hook can make the component live
  // again. OnDisable comes before OnDestroy, and a component that never woke gets no OnDestroy.
  c.destroyed_ = true;
  c.StopAllCoroutines();
  SetLive(c, false);
  if (c.awoken_) c.OnDestroy();
  // Stops coroutines once more, for those that OnDisable or OnDestroy started.
  routines_.StopAll(c);
}

void Engine::TearDown(GameObject& object) {
  object.destroyed_ = true;
  // Set before the hooks run, so Awaken refuses components they add below this object. Its own
  // components die before its children.
  object.tornDown_ = true;
  for (std::size_t i = 0; i < object.components_.size(); ++i) TearDown(*object.components_[i]);
  TearDownAll(object.children_);
}

void Engine::TearDownAll(std::vector<std::unique_ptr<GameObject>>& objects) {
  // By index: a dying component may still add objects. One that moves an object out
  // (SetParent, DontDestroyOnLoad) shifts the rest, so then start over; objects already torn
  // down pass without hooks.
  for (std::size_t i = 0; i < objects.size();) {
    const GameObject* o = objects[i].get();
    TearDown(*objects[i]);
    // With [A, B, C], if tearing down B at index 1 moves A out, C now stands at 1; the mismatch
    // restarts at 0, so C is not skipped.
    i = i < objects.size() && objects[i].get() == o ? i + 1 : 0;
  }
}

void Engine::TearDownScene(Scene& scene) { TearDownAll(scene.roots_); }

void Engine::Destroy(GameObject& object, float delay) {
  // The object counts as destroyed at once, while its hooks and its release wait for RunDestroys.
  // A negative delay acts as zero.
  if (delay <= 0.f) object.destroyed_ = true;
  destroys_.push_back({Ref<GameObject>(&object), nullptr,
                       time_.timeExact() + static_cast<double>(std::max(0.f, delay))});
}

void Engine::Destroy(Component& component) {
  destroys_.push_back({nullptr, Ref<Component>(&component), time_.timeExact()});
}

// ---- instantiate -------------------------------------------------------------------------

namespace {

struct CopyMaps {
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  std::vector<std::pair<const Component*, Component*>> pairs;
};

// Replaces references to copied objects or components with their copies and returns whether
// anything changed. Null and targets outside the copied tree are not in the maps and stay as they
// are.
bool Remap(Value& v, const CopyMaps& maps) {
  if (auto* o = std::get_if<GameObject*>(&v.data)) {
    auto it = maps.objects.find(*o);
    if (it == maps.objects.end()) return false;
    *o = it->second;
    return true;
  }
  if (auto* c = std::get_if<Component*>(&v.data)) {
    auto it = maps.components.find(*c);
    if (it == maps.components.end()) return false;
    *c = it->second;
    return true;
  }
  bool changed = false;
  if (auto* list = std::get_if<Value::List>(&v.data)) {
    // The call stands before the "or", so later items are still remapped after one has changed.
    for (Value& item : *list) changed = Remap(item, maps) || changed;
  } else if (auto* record = std::get_if<Value::Record>(&v.data)) {
    for (RecordField& f : *record) changed = Remap(f.value, maps) || changed;
  }
  return changed;
}

}  // namespace

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  CopyMaps maps;
  std::function<std::unique_ptr<GameObject>(const GameObject&)> copy = [&](const GameObject& from) {
    auto to = std::make_unique<GameObject>(from.name_);
    to->tag_ = from.tag_;
    to->layer_ = from.layer_;
    to->activeSelf_ = from.activeSelf_;
    to->transform_.localPosition = from.transform_.localPosition;
    to->transform_.localRotation = from.transform_.localRotation;
    to->transform_.localScale = from.transform_.localScale;
    // Recorded while copying, so that references can be translated once the whole tree exists.
    maps.objects[&from] = to.get();
    for (const auto& c : from.components_) {
      std::unique_ptr<Component> clone = c->Clone();
      clone->object_ = to.get();
      maps.components[c.get()] = clone.get();
      maps.pairs.emplace_back(c.get(), clone.get());
      to->components_.push_back(std::move(clone));
    }
    for (const auto& child : from.children_) {
      auto childCopy = copy(*child);
      childCopy->parent_ = to.get();
      to->children_.push_back(std::move(childCopy));
    }
    return to;
  };
  std::unique_ptr<GameObject> root = copy(original);
  root->name_ += "(Clone)";
  // A second pass, because a field may point to an object copied later. A reference to a child
  // inside the original becomes one to the cloned child; one to an outside object remains shared.
  for (const auto& [from, to] : maps.pairs) {
    for (const FieldInfo& field : to->Info().Fields()) {
      if (!field.holdsRefs) continue;
      Value v = field.get(static_cast<const void*>(static_cast<const Component*>(to)));
      // Written back only when something was remapped, so other setters are not called needlessly.
      if (Remap(v, maps)) field.set(static_cast<void*>(to), v);
    }
  }
  GameObject& ref = *root;
  if (parent != nullptr) {
    root->parent_ = parent;
    root->SetSceneRecursive(parent->scene_);
    root->RefreshActive(parent->activeInHierarchy_);
    parent->children_.push_back(std::move(root));
    // In a scene still being built the copy stays asleep, and ActivateScene wakes it with its
    // tree.
    if (ref.scene_ != nullptr && ref.scene_->live_ && ref.activeInHierarchy_) ActivateTree(ref);
  } else {
    Scene* scene = active_ ? active_.get() : persistent_.get();
    AddRoot(*scene, std::move(root));
  }
  return ref;
}

// ---- finding -----------------------------------------------------------------------------

void Engine::ForEachObject(bool includeInactive,
                           const std::function<bool(GameObject&)>& visit) const {
  // Shared by both walks: once visit returns false, the persistent scene is not searched either.
  bool going = true;
  auto walk = [&](const Scene* scene) {
    if (scene == nullptr) return;
    for (const auto& root : scene->roots_) {
      if (!going) return;
      root->Walk([&](const GameObject& o) {
        if (!going) return false;
        if (!includeInactive && !o.activeInHierarchy_) return false;
        going = visit(const_cast<GameObject&>(o));
        return going;
      });
    }
  };
  walk(active_.get());
  walk(persistent_.get());
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject(false, [&](GameObject& o) {
    // The first match ends the walk, so the active scene wins over the persistent one for equal
    // names.
    if (o.name_ == name) found = &o;
    return found == nullptr;
  });
  return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject(false, [&](GameObject& o) {
    if (o.tag_ == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  ForEachObject(false, [&](GameObject& o) {
    if (o.tag_ == tag) found.push_back(&o);
    return true;
  });
  return found;
}

GameObject* Engine::FindByPath(std::string_view path, bool includeInactive) const {
  // "A/B/C" looks for a root "A" and then "B/C" below it; without a slash the whole path is the
  // root's name.
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const Scene* scene :
       {static_cast<const Scene*>(active_.get()), static_cast<const Scene*>(persistent_.get())}) {
    if (scene == nullptr) continue;
    for (const auto& root : scene->roots_) {
      if (root->name_ != rootName) continue;
      GameObject* found = rest.empty() ? root.get() : root->FindChild(rest);
      // A root of the right name without a suitable child does not end the search, since several
      // roots may share a name.
      if (found != nullptr && (includeInactive || found->activeInHierarchy_)) return found;
    }
  }
  return nullptr;
}

// ---- physics contacts --------------------------------------------------------------------

void Engine::DeliverToBoth(GameObject& self, GameObject& other,
                           const std::function<void(Component&, GameObject&)>& hook) {
  Ref<GameObject> a(&self);
  Ref<GameObject> b(&other);
  auto deliver = [&](const Ref<GameObject>& to, const Ref<GameObject>& from) {
    GameObject* s = to.get();
    if (s == nullptr || from.get() == nullptr) return;
    // A snapshot, because a hook may add or remove components while they are being told.
    std::vector<Ref<Component>> targets;
    for (const auto& c : s->components_) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
      Component* c = ref.get();
      GameObject* o = from.get();
      // Tested before each hook: an earlier one may have freed either object or disabled this
      // component.
      if (c == nullptr || o == nullptr || !c->live_) continue;
      hook(*c, *o);
    }
  };
  // The second side is told only if both objects outlived the first side's hooks.
  deliver(a, b);
  deliver(b, a);
}

void Engine::DeliverTrigger(GameObject& mover, GameObject& volume, TriggerPhase phase) {
  DeliverToBoth(mover, volume, [phase](Component& c, GameObject& other) {
    switch (phase) {
      case TriggerPhase::Enter: c.OnTriggerEnter(other); break;
      case TriggerPhase::Stay: c.OnTriggerStay(other); break;
      case TriggerPhase::Exit: c.OnTriggerExit(other); break;
    }
  });
}

void Engine::DeliverCollision(GameObject& a, GameObject& b, float relativeSpeed) {
  // Both sides get the same relative speed, each with the opposite object.
  DeliverToBoth(a, b, [relativeSpeed](Component& c, GameObject& other) {
    c.OnCollisionEnter(Collision{&other, relativeSpeed});
  });
}

void Engine::DeliverMouseDown(GameObject& target) {
  // Held as Refs, since one component's hook may remove or disable the next.
  std::vector<Ref<Component>> targets;
  for (const auto& c : target.components_) targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();
    if (c != nullptr && c->live_) c->OnMouseDown();
  }
}

}  // namespace tdk
