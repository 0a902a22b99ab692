/*
 * Keeps a single tagged music object alive by counting the tagged objects on waking.
 */
#include "menu/MenuMusicDontDestroy.h"

#include "platform/engine/engine.h"
#include "state/tags.h"

namespace tdk {

void MenuMusicDontDestroy::Bind(Binder<MenuMusicDontDestroy>& b) {
  b.Field("obj", &MenuMusicDontDestroy::obj);
}

void MenuMusicDontDestroy::Awake() {
  obj.clear();
  for (GameObject* o : engine().FindGameObjectsWithTag(tags::MenuMusic)) obj.emplace_back(o);
  // One match is taken as this object itself; two mean earlier music exists.
  if (obj.size() < 2) {
    engine().DontDestroyOnLoad(gameObject());
  } else {
    engine().Destroy(gameObject());
  }
}

}  // namespace tdk
