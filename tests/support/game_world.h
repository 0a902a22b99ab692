#pragma once
// The whole game, headless, over the build's scenes and the authored settings, in a
// temporary data folder that goes with the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/game.h"
#include "content/build_scenes.h"
#include "platform/engine/player_store.h"
#include "platform/engine/ui.h"
#include "state/keys.h"
#include "tests/support/headless_world.h"

namespace tdk::test {

/// Headless options over `dir` with the authored settings, seeded when `seed` is set.
inline GameOptions HeadlessOptions(const std::filesystem::path& dir,
                                   std::optional<std::uint32_t> seed) {
  GameOptions o;
  o.headless = true;
  o.dataDir = dir;
  o.seed = seed;
  o.settingsFile = std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json";
  return o;
}

class GameWorld : public ::testing::Test {
 protected:
  GameWorld(std::string_view tag, std::uint32_t seed)
      : dir_(MakeTempFolder(tag)), game_(HeadlessOptions(dir_, seed), BuildScenes()) {
    game_.log.SetEcho(false);
  }
  ~GameWorld() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  /// A career at stage `stage` of map `map`: level 1, five fuel, the player called "Duke".
  void Career(int map, int stage) {
    PlayerStore& s = *game_.store;
    s.Set(keys::currentmap, map);
    s.Set(keys::stage, stage);
    s.Set(keys::currentLevel, 1);
    s.Set(keys::fuel, 5);
    s.SetString(keys::name.name, "Duke");
  }
  /// Runs `n` frames of the game.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game_.Step();
  }
  /// The object at `path`; a test failure when there is none.
  GameObject& Object(const std::string& path) {
    GameObject* o = game_.engine.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  /// Presses the button at `path` as the player would; false when it was not usable.
  bool Press(const std::string& path) {
    auto* button = Object(path).GetComponent<ui::Button>();
    EXPECT_NE(button, nullptr) << path;
    game_.engine.ui().SetSelected(&button->gameObject());
    return button != nullptr && button->Press();
  }

  std::filesystem::path dir_;
  Game game_;
};

}  // namespace tdk::test
