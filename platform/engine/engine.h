#pragma once
// The frame loop and the world it runs: loaded scenes, the per-frame hook lists, routines,
// delayed calls, time, random, input, interface events, and the services components use.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace tdk {

class DataFolder;
class Log;
class Physics;
class PlayerStore;
class Settings;
class Web;

/// The services an engine hands to components; any may be absent in a narrow test.
struct EngineServices {
  PlayerStore* store = nullptr;  ///< player state store
  Web* web = nullptr;            ///< web GET
  DataFolder* files = nullptr;   ///< persistent data folder
  Settings* settings = nullptr;  ///< settings (addresses, ids)
};

/// Progress of a background scene load.
struct SceneLoad {
  std::string scene;     ///< name as registered
  float progress = 0.f;  ///< 0 to 1
  bool isDone = false;   ///< true once the scene is active
};

/// Which moment of a trigger contact is reported.
enum class TriggerPhase { Enter, Stay, Exit };

class Engine {
 public:
  Engine(Log& log, SceneRegistry scenes, EngineServices services = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Runs one frame of `unscaledDelta` real seconds (docs/frame-order.md).
  void Frame(float unscaledDelta);

  /// Loads a scene by name (any letter case) at the end of the frame; an unknown name is
  /// logged as an error and changes nothing (returns false).
  bool LoadScene(std::string_view name);
  /// Loads in the background: progress over a few frames, then activation.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  /// The scene loaded last (nullptr before the first load).
  Scene* ActiveScene() const { return active_.get(); }
  /// The scene of objects kept across loads.
  Scene& PersistentScene() { return *persistent_; }
  /// Number of scene activations so far.
  std::int64_t SceneLoads() const { return sceneLoads_; }
  /// The scenes of the build.
  const SceneRegistry& Scenes() const { return scenes_; }

  /// First active object with this name, in the loaded scenes.
  GameObject* Find(std::string_view name) const;
  /// First active object with this tag.
  GameObject* FindWithTag(std::string_view tag) const;
  /// Every active object with this tag.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// Object by path from a scene root ("Canvas/Panel/Next"), inactive ones too when asked.
  GameObject* FindByPath(std::string_view path, bool includeInactive = true) const;
  /// First component of type T on an active object (or any object when asked).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](GameObject& o) {
      if (found == nullptr) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  /// Visits objects of the loaded scenes depth first; inactive subtrees only when asked.
  /// The visitor returns false to stop.
  void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;

  /// Copies `original` and its subtree under `parent` (nullptr: a root of the active scene).
  /// Handles inside the copy that point into the original subtree point into the copy.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  /// Destroys an object and its subtree at the end of the frame (or after `delay` seconds).
  void Destroy(GameObject& object, float delay = 0.f);
  /// Destroys a component at the end of the frame.
  void Destroy(Component& component);
  /// Keeps an object (its root) across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  /// Delivers a trigger contact to the live components of both objects, as physics does.
  void DeliverTrigger(GameObject& mover, GameObject& volume, TriggerPhase phase);
  /// Delivers the start of a collision between two solid objects: the live components of
  /// each side get OnCollisionEnter with the other side and the closing speed.
  void DeliverCollision(GameObject& a, GameObject& b, float relativeSpeed = 0.f);
  /// Runs OnMouseDown of the live components of `target`, as a pointer press on its
  /// collider does.
  void DeliverMouseDown(GameObject& target);

  /// Frame time.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  /// The engine random generator.
  Random& random() { return random_; }
  /// The log.
  Log& log() const { return log_; }
  /// Input state.
  Input& input() { return input_; }
  /// Screen state.
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  /// Application services.
  Application& application() { return application_; }
  /// The audio mixer.
  AudioMixer& mixer() { return mixer_; }
  /// Interface events (clicks, the control being pressed).
  ui::EventSystem& ui() { return ui_; }
  /// The physics world (bodies, trigger volumes, contacts).
  Physics& physics() { return *physics_; }
  /// Player state store (must be present).
  PlayerStore& store() const;
  /// Web GET (must be present).
  Web& web() const;
  /// Persistent data folder (must be present).
  DataFolder& files() const;
  /// Settings (must be present).
  Settings& settings() const;
  /// The services as given.
  const EngineServices& services() const { return services_; }

  /// Registers an outside service (an SDK provider) for components to find by type.
  template <class S>
  void SetService(S* service) {
    extra_[std::type_index(typeid(S))] = service;
    ++serviceChanges_;
  }
  /// An outside service by type, nullptr when none was registered.
  template <class S>
  S* Service() const {
    auto it = extra_.find(std::type_index(typeid(S)));
    return it == extra_.end() ? nullptr : static_cast<S*>(it->second);
  }
  /// Counts SetService calls: a service looked up stays the one registered while it stands.
  std::uint64_t ServiceChanges() const { return serviceChanges_; }

  /// Runs `pump` every frame right after the web hand-over: outside-service providers hand
  /// their callbacks to the frame thread here.
  void AddFramePump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }

  /// Queues work that readies what later scenes show (a front end's pictures), for a loading
  /// screen to run through PreloadStep.
  void AddPreload(std::function<void()> job) { preloads_.push_back(std::move(job)); }
  /// Runs the next queued preload, if any.
  void PreloadStep();
  /// Preloads run so far, and queued in all (run ones included).
  std::size_t PreloadsDone() const { return preloaded_; }
  std::size_t PreloadsQueued() const { return preloads_.size(); }

  /// Called once a frame after LateUpdate and destruction (the window draws here).
  void SetRenderHook(std::function<void()> hook) { render_ = std::move(hook); }
  /// Routines of all components.
  RoutineScheduler& routines() { return routines_; }
  /// Pending delayed calls (all components).
  std::size_t PendingInvokes() const { return invokes_.size(); }

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;

  enum HookList { kUpdateList, kLateList, kFixedList };
  struct DelayedCall {
    Ref<Component> owner;
    std::string method;
    double due;
    float rate;  // < 0: once
    std::uint64_t id;
  };
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };

  // Lifecycle transitions, all through here so the hook lists stay right.
  void ActivateTree(GameObject& root);
  void DeactivateTree(GameObject& root);
  void Awaken(Component& c);
  void SetLive(Component& c, bool live);
  void OnObjectActiveChanged(GameObject& object);
  void OnComponentAttached(Component& c);
  void OnComponentEnabledChanged(Component& c);
  void TearDown(GameObject& object);
  void TearDown(Component& c);
  void TearDownAll(std::vector<std::unique_ptr<GameObject>>& objects);
  void TearDownScene(Scene& scene);
  void AddRoot(Scene& scene, std::unique_ptr<GameObject> object);

  void AddToList(HookList list, Component& c);
  void RemoveFromList(HookList list, Component& c);
  void RunList(HookList list, void (Component::*hook)(), std::uint8_t bit);
  void CompactList(HookList list);

  // Runs `hook` on each live component of `self`, then of `other`, with the other side; a
  // side destroyed by an earlier call gets no more.
  void DeliverToBoth(GameObject& self, GameObject& other,
                     const std::function<void(Component&, GameObject&)>& hook);

  void RunStarts();
  void RunFixedSteps();
  void RunInvokes();
  void RunDestroys();
  void RunSceneLoad();
  void ActivateScene(const SceneRegistry::Entry& entry);

  Log& log_;
  SceneRegistry scenes_;
  EngineServices services_;
  std::unordered_map<std::type_index, void*> extra_;
  std::uint64_t serviceChanges_ = 0;
  std::vector<std::function<void()>> pumps_;
  Time time_;
  Random random_;
  Input input_;
  Screen screen_;
  Application application_;
  AudioMixer mixer_;
  ui::EventSystem ui_;
  RoutineScheduler routines_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Component*> lists_[3];
  bool listDirty_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<DelayedCall> invokes_;
  std::uint64_t nextInvoke_ = 1;
  std::vector<PendingDestroy> destroys_;
  const SceneRegistry::Entry* pendingLoad_ = nullptr;
  std::shared_ptr<SceneLoad> asyncLoad_;
  std::vector<std::function<void()>> preloads_;
  std::size_t preloaded_ = 0;
  std::int64_t sceneLoads_ = 0;
  std::function<void()> render_;
  std::unique_ptr<Physics> physics_;
};

/// An engine's outside service of type S, looked up again only after a SetService: for code
/// that asks for it many times a step.
template <class S>
class ServiceRef {
 public:
  S* Get(const Engine& engine) {
    if (engine_ != &engine || changes_ != engine.ServiceChanges()) {
      engine_ = &engine;
      changes_ = engine.ServiceChanges();
      service_ = engine.Service<S>();
    }
    return service_;
  }

 private:
  const Engine* engine_ = nullptr;
  std::uint64_t changes_ = 0;
  S* service_ = nullptr;
};

}  // namespace tdk
