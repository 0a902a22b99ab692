#pragma once
// The menu music: the first music object lives on across scene loads, so the music plays
// on; the copy each later menu load brings destroys itself while the first still plays.

#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"

namespace tdk {

class MenuMusicDontDestroy : public Behaviour<MenuMusicDontDestroy> {
 public:
  static constexpr std::string_view kTypeName = "MenuMusicDontDestroy";
  static void Bind(Binder<MenuMusicDontDestroy>& b);

  std::vector<Ref<GameObject>> obj;  ///< the objects tagged "MenuMusic" when this one woke

  void Awake() override;
};

}  // namespace tdk
