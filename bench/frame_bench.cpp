// One frame of a scene with 10 000 objects, 1 000 of them with a component that updates.

#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace {

class Spinner : public tdk::Behaviour<Spinner> {
 public:
  static constexpr std::string_view kTypeName = "Spinner";
  static void Bind(tdk::Binder<Spinner>& b) { b.Field("speed", &Spinner::speed); }
  void Update() override { transform().Rotate({0.f, speed * engine().time().deltaTime(), 0.f}); }
  float speed = 90.f;
};

// A prop that only sits there: it never updates once the engine has seen that.
class Prop : public tdk::Behaviour<Prop> {
 public:
  static constexpr std::string_view kTypeName = "Prop";
  static void Bind(tdk::Binder<Prop>&) {}
};

void BM_FrameOf10kObjects1kUpdating(benchmark::State& state) {
  tdk::Log log;
  log.SetEcho(false);
  tdk::SceneRegistry scenes;
  scenes.Add("City", [](tdk::Scene& scene) {
    for (int block = 0; block < 100; ++block) {
      tdk::GameObject& root = scene.CreateObject("Block");
      for (int i = 0; i < 99; ++i) {
        tdk::GameObject& o = root.CreateChild("Prop");
        if (i % 10 == 0) {
          o.AddComponent<Spinner>();
        } else {
          o.AddComponent<Prop>();
        }
      }
    }
  });
  tdk::Engine engine(log, std::move(scenes));
  engine.LoadScene("City");
  for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60.f);
  for (auto _ : state) engine.Frame(1.f / 60.f);
  state.counters["objects"] = 10000;
}
BENCHMARK(BM_FrameOf10kObjects1kUpdating)->Unit(benchmark::kMicrosecond);

}  // namespace
