#pragma once
// Scenes: a named tree of objects, assembled by a builder function when loaded.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"

namespace tdk {

class Engine;

class Scene {
 public:
  Scene(std::string name, Engine& engine) : name_(std::move(name)), engine_(&engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// Name as registered ("MENU").
  const std::string& Name() const { return name_; }
  /// The engine running the scene.
  Engine& GetEngine() const { return *engine_; }
  /// Creates a root object (its components' hooks run as they are added, once live).
  GameObject& CreateObject(std::string name);
  /// Root objects in order.
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  /// True once the scene has been activated (its hooks run).
  bool IsLive() const { return live_; }

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  Engine* engine_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool live_ = false;
};

/// Assembles a scene's objects; runs when the scene is loaded.
using SceneBuilder = std::function<void(Scene&)>;

/// The scenes of the build, in order; the first is the one the game starts with.
class SceneRegistry {
 public:
  struct Entry {
    std::string name;      ///< name as given ("MENU")
    SceneBuilder builder;  ///< assembly
  };
  /// Adds a scene (a later entry of the same name, in any case, replaces it).
  void Add(std::string name, SceneBuilder builder);
  /// Scene by name, matched without regard to letter case; nullptr if absent.
  const Entry* Find(std::string_view name) const;
  /// All scenes in build order.
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

/// Case-insensitive comparison of ASCII names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace tdk
