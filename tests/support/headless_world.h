#pragma once
// What the scene tests share: a player store and the data folder in a temporary folder that
// goes with the test, a quiet log, settings, the local analytics provider, an engine made on
// demand over the registered scenes with the game's names, and the ways a test looks into a
// scene and presses its controls.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "content/game_names.h"
#include "platform/engine/data_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/engine/settings.h"
#include "platform/engine/ui.h"
#include "platform/sdk/analytics.h"
#include "state/keys.h"

namespace tdk::test {

/// A fresh folder under the system's temporary folder, named after `tag`.
inline std::filesystem::path MakeTempFolder(std::string_view tag) {
  static std::mt19937 rng(std::random_device{}());
  auto folder = std::filesystem::temp_directory_path() /
                ("tdk-" + std::string(tag) + "-" + std::to_string(rng()));
  std::filesystem::create_directories(folder);
  return folder;
}

class HeadlessWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 30.f;

  explicit HeadlessWorld(std::string_view tag) : dir(MakeTempFolder(tag)) {
    log.SetEcho(false);
    store = PlayerStore::Open(dir / kPlayerStoreFile, log);
  }
  ~HeadlessWorld() override {
    engine.reset();  // components may still write to the store as they die
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  /// A new engine (an application run) over the store, the settings and the analytics.
  Engine& CreateEngine() {
    engine = std::make_unique<Engine>(log, scenes,
                                      EngineServices{store.get(), nullptr, &files, &settings});
    engine->SetService<Analytics>(&analytics);
    RegisterGameNames(*engine);
    return *engine;
  }
  /// Creates the engine, loads `scene` and runs `frames` frames (the first runs the load).
  Engine& Start(const std::string& scene, int frames = 1) {
    CreateEngine();
    engine->LoadScene(scene);
    Frames(frames);
    return *engine;
  }
  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine->Frame(dt);
  }
  /// Runs frames until `done` holds (at most `limit`); false when it never did.
  template <class Pred>
  bool RunUntil(Pred done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine->Frame(kFrame);
    }
    return done();
  }

  GameObject& Object(std::string_view path) const {
    GameObject* o = engine->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& Get(std::string_view path) const {
    T* c = Object(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  bool Shown(std::string_view path) const { return Object(path).ActiveInHierarchy(); }
  std::string Text(std::string_view path) const { return Get<ui::Text>(path).text; }
  /// Presses the button at `path` as the player would; false when it was not usable.
  bool TryPress(std::string_view path) {
    auto& button = Get<ui::Button>(path);
    engine->ui().SetSelected(&button.gameObject());
    return button.Press();
  }
  /// Presses a button that must be usable.
  void Press(std::string_view path) { EXPECT_TRUE(TryPress(path)) << path; }
  /// True when an analytics event of that name and value was sent.
  bool Sent(std::string_view name, std::optional<float> value) const {
    for (const AnalyticsEvent& e : analytics.Events())
      if (e.name == name && e.value == value) return true;
    return false;
  }
  std::string SceneName() const {
    return engine->ActiveScene() ? engine->ActiveScene()->Name() : std::string();
  }

  std::filesystem::path dir;
  Log log;
  std::unique_ptr<PlayerStore> store;
  DataFolder files{dir, log};
  Settings settings;
  LocalAnalytics analytics{nullptr, log};
  SceneRegistry scenes;
  std::unique_ptr<Engine> engine;
};

}  // namespace tdk::test
