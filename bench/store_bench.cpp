// Player store costs: a write is a committed, synced transaction; a read is a lookup in
// memory and must stay cheap enough to do every frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/engine/player_store.h"
#include "state/keys.h"

namespace tdk {
namespace {

namespace fs = std::filesystem;

// A store in its own temporary folder, removed afterwards.
class TempStore {
 public:
  TempStore()
      : dir_(fs::temp_directory_path() / std::string("tdk-bench-")
                                             .append(std::to_string(getpid()))
                                             .append("-")
                                             .append(std::to_string(std::random_device()()))) {
    log_.SetEcho(false);
    store_ = PlayerStore::Open(dir_ / kPlayerStoreFile, log_);
  }
  ~TempStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  PlayerStore& store() { return *store_; }

 private:
  fs::path dir_;
  Log log_;
  std::unique_ptr<PlayerStore> store_;
};

// Every catalogue key written once, as a played-in save would hold them.
void Fill(PlayerStore& store) {
  for (const KeyInfo& key : keys::kCatalogue) {
    switch (key.type) {
      case StoreType::Int: store.SetInt(key.name, 1); break;
      case StoreType::Float: store.SetFloat(key.name, 1.f); break;
      case StoreType::Text: store.SetString(key.name, "text"); break;
    }
  }
}

void BM_SetInt(benchmark::State& state) {
  TempStore temp;
  int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(temp.store().SetInt(keys::dollar.name, ++value));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->UseRealTime();

void BM_GetIntHit(benchmark::State& state) {
  TempStore temp;
  Fill(temp.store());
  for (auto _ : state) benchmark::DoNotOptimize(temp.store().Get(keys::selectCar));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntHit);

void BM_GetIntMiss(benchmark::State& state) {
  TempStore temp;
  Fill(temp.store());
  for (auto _ : state) benchmark::DoNotOptimize(temp.store().GetInt("neverWritten", 7));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntMiss);

}  // namespace
}  // namespace tdk
