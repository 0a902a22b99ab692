// The player store opened over any bytes in its file (and, by the first byte, in its
// write-ahead log, split at the middle of the rest): no crash, and the store it gives back keeps a
// new write across a reopen.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "tests/fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tdk::fuzz::Sweep();
  const std::string file(tdk::kPlayerStoreFile);
  const bool withLog = !bytes.empty() && (bytes.front() & 1) != 0;
  if (!bytes.empty()) bytes.remove_prefix(1);
  if (withLog) {
    const std::size_t half = bytes.size() / 2;
    tdk::fuzz::Plant(file, bytes.substr(0, half));
    tdk::fuzz::Plant(file + "-wal", bytes.substr(half));
  } else {
    tdk::fuzz::Plant(file, bytes);
  }
  tdk::Log log;
  log.SetEcho(false);
  const auto path = tdk::fuzz::Folder() / file;
  {
    auto store = tdk::PlayerStore::Open(path, log);
    (void)store->All();
    if (!store->IsPersistent()) return 0;
    if (!store->SetInt("fuzz.written", 4242)) std::abort();
  }
  auto again = tdk::PlayerStore::Open(path, log);
  if (again->GetInt("fuzz.written") != 4242) std::abort();
  return 0;
}
