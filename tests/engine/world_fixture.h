#pragma once
// A headless world for engine tests: a quiet log, registered scenes, frames on demand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace tdk::test {

class World : public ::testing::Test {
 protected:
  World() { log.SetEcho(false); }

  /// Registers a scene before the engine starts.
  void AddScene(std::string name, SceneBuilder builder) {
    scenes.Add(std::move(name), std::move(builder));
  }
  /// Creates the engine and loads `first` (one frame runs the load).
  Engine& Start(const std::string& first) {
    engine = std::make_unique<Engine>(log, scenes);
    engine->LoadScene(first);
    engine->Frame(kFrame);
    return *engine;
  }
  /// Runs `count` frames of the default length.
  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine->Frame(dt);
  }

  static constexpr float kFrame = 1.f / 30.f;
  Log log;
  std::vector<std::string> journal;  // outlives the engine: components write to it as they die
  SceneRegistry scenes;
  std::unique_ptr<Engine> engine;
};

/// Appends "<name>.<hook>" to a shared journal for every hook it sees.
class Recorder : public Behaviour<Recorder> {
 public:
  static constexpr std::string_view kTypeName = "Recorder";
  static void Bind(Binder<Recorder>& b) {
    b.Field("label", &Recorder::label)
        .Field("peer", &Recorder::peer)
        .Field("peers", &Recorder::peers)
        .Method("Ping", &Recorder::Ping);
  }
  Recorder() = default;
  Recorder(std::vector<std::string>* journal, std::string name)
      : journal_(journal), label(std::move(name)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }

  std::vector<std::string>* journal_ = nullptr;
  std::string label;
  Ref<GameObject> peer;
  std::vector<Ref<Recorder>> peers;

 private:
  void Note(const char* hook) {
    if (journal_ != nullptr) journal_->push_back(label + "." + hook);
  }
};

}  // namespace tdk::test
