/*
 * Hands new root objects to the engine and keeps a list of scene builders that is searched by name
 * without regard to letter case.
 */
#include "platform/engine/scene.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/engine.h"

namespace tdk {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
  auto object = std::make_unique<GameObject>(std::move(name));
  // Taken before the move, which leaves `object` empty; the object itself stays at the same heap
  // address.
  GameObject& ref = *object;
  engine_->AddRoot(*this, std::move(object));
  return ref;
}

void SceneRegistry::Add(std::string name, SceneBuilder builder) {
  for (Entry& e : entries_) {
    if (SameName(e.name, name)) {
      // Overwriting in place keeps the scene's position, so replacing the first entry does not
      // change the starting scene.
      e = {std::move(name), std::move(builder)};
      return;
    }
  }
  entries_.push_back({std::move(name), std::move(builder)});
}

const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) const {
  for (const Entry& e : entries_) {
    if (SameName(e.name, name)) return &e;
  }
  return nullptr;
}

}  // namespace tdk
