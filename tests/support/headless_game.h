#pragma once
// A whole headless game over a temporary data folder that goes with the test, with the
// build's settings, for tests that run the real scenes as the executable does.

#include <filesystem>
#include <optional>

#include "app/game.h"
#include "tests/support/headless_world.h"

namespace tdk::test {

/// Owns the folder; the game made over it is a member of the test that holds this.
struct HeadlessGameFolder {
  explicit HeadlessGameFolder(std::string_view tag) : dir(MakeTempFolder(tag)) {}
  ~HeadlessGameFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  /// Options of a headless run over the folder, seeded when `seed` is set.
  GameOptions Options(std::optional<std::uint32_t> seed) const {
    GameOptions o;
    o.headless = true;
    o.dataDir = dir;
    o.seed = seed;
    o.settingsFile = std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json";
    return o;
  }
  std::filesystem::path dir;  ///< the data folder
};

}  // namespace tdk::test
