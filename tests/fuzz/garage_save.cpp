// The garage save loader over any bytes: it must not crash, and what it loaded must come
// back unchanged through a save and a second load.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/data_folder.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "state/AllSaveData.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

std::vector<tdk::garageInfo> Catalogue() {
  std::vector<tdk::garageInfo> cars(41);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    cars[i].carNumber = static_cast<int>(i * 7 % 97) + 1;
    cars[i].buyCar = i == 0 ? 1 : 0;
  }
  return cars;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Fresh each time: the log keeps every line it was given.
  tdk::Log log;
  log.SetEcho(false);
  const tdk::DataFolder files(tdk::fuzz::Folder(), log);
  static tdk::Log storeLog;
  static const std::unique_ptr<tdk::PlayerStore> store = [] {
    storeLog.SetEcho(false);
    return tdk::PlayerStore::Open(tdk::fuzz::Folder() / "store" / tdk::kPlayerStoreFile, storeLog);
  }();
  tdk::fuzz::Plant("TorqueDukeData.json",
                   std::string_view(reinterpret_cast<const char*>(data), size));

  std::vector<tdk::garageInfo> cars = Catalogue();
  tdk::AllSaveData save;
  save.LoadGame(cars, files, log);
  if (!save.SaveGame(cars, *store, files, log)) std::abort();
  std::vector<tdk::garageInfo> again = Catalogue();
  tdk::AllSaveData reload;
  reload.LoadGame(again, files, log);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    if (again[i].buyCar != cars[i].buyCar || again[i].carNumber != cars[i].carNumber) std::abort();
  }
  tdk::fuzz::RemoveKeptCopies();
  return 0;
}
