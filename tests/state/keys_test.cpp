/*
 * Checks the tables that saved progress rests on: the catalogue of store keys and the table of
 * maps. The key tests look for repeated names, then write to a real store in a temporary folder
 * and reopen it to tell defaults from stored values. The map tests go through FindMap and kMaps,
 * and tie each map to the key that counts its stages.
 */
#include "state/keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>

#include "state/map_table.h"

namespace tdk {
namespace {

namespace fs = std::filesystem;

TEST(KeysTest, NoNameIsSharedByTwoKeys) {
  std::map<std::string_view, StoreType> seen;
  for (const KeyInfo& key : keys::kCatalogue) {
    // On a repeated name emplace keeps the first entry, so the message can give both types.
    const auto [it, fresh] = seen.emplace(key.name, key.type);
    EXPECT_TRUE(fresh) << "'" << key.name << "' is listed as " << PlayerStore::TypeName(it->second)
                       << " and again as " << PlayerStore::TypeName(key.type);
  }
}

TEST(KeysTest, KeysReadWithTheirOwnDefaultGiveItUntilTheFirstWrite) {
  // The process id and a random number keep parallel runs out of each other's folder.
  const fs::path dir =
      fs::temp_directory_path() / std::string("tdk-keys-")
                                      .append(std::to_string(getpid()))
                                      .append("-")
                                      .append(std::to_string(std::random_device()()));
  Log log;
  log.SetEcho(false);
  {
    auto store = PlayerStore::Open(dir / kPlayerStoreFile, log);
    EXPECT_EQ(store->Get(keys::musicVolume), 1.f);
    EXPECT_EQ(store->Get(keys::sfxVolume), 1.f);
    EXPECT_EQ(store->Get(keys::LocaleKey), 0);
    EXPECT_EQ(store->Get(keys::maxExp), 0.f);  // 100 only once the first run writes it
    EXPECT_EQ(store->Get(keys::name), "");

    // A slider pulled to silence must stay silent, not fall back to full volume.
    EXPECT_TRUE(store->Set(keys::musicVolume, 0.f));
    EXPECT_TRUE(store->Set(keys::LocaleKey, 3));
  }
  // The first store was destroyed with its block, so 0 and 3 are read back from the file, while
  // the unwritten sfxVolume still gives its default.
  auto store = PlayerStore::Open(dir / kPlayerStoreFile, log);
  EXPECT_EQ(store->Get(keys::musicVolume), 0.f);
  EXPECT_EQ(store->Get(keys::sfxVolume), 1.f);
  EXPECT_EQ(store->Get(keys::LocaleKey), 3);
  store.reset();
  fs::remove_all(dir);
}

TEST(MapTableTest, FindsTheSixMapsByIndexAndNothingOutsideThem) {
  for (const int index : {-1, kMapCount, kVersusStage}) EXPECT_EQ(FindMap(index), nullptr);
  for (int index = 0; index < kMapCount; ++index) {
    const MapInfo* map = FindMap(index);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->index, index);
  }
  EXPECT_EQ(FindMap(3)->scene, "NUUK");
  // Compares addresses: the map must refer to the catalogue's key itself, not to a copy with the
  // same name.
  EXPECT_EQ(&FindMap(3)->stage_counter, &keys::_nuuk);
}

TEST(MapTableTest, EachMapHasItsOwnCounterNamedAfterItsSceneAndOpensLater) {
  std::set<std::string_view> counters;
  int previous_level = 0;
  for (const MapInfo& map : kMaps) {
    SCOPED_TRACE(map.map);
    std::string expected = "_";
    for (const char c : map.scene) {
      expected += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(map.stage_counter.name, expected);
    EXPECT_TRUE(counters.insert(map.stage_counter.name).second);
    // Starting from 0, the first map must open at level 1 or later, and two maps may not share a
    // level.
    EXPECT_GT(map.open_level, previous_level);
    previous_level = map.open_level;
  }
}

}  // namespace
}  // namespace tdk
