// Store values and a save file written as one: both land or neither does, and a save that a
// crash cut short after the store's commit is completed when the engine next starts.

#include "platform/engine/joint_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/data_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

constexpr StoreKey<int32_t> kDollar{"dollar", 0};
constexpr const char* kFile = "/save.json";

class JointSaveTest : public ::testing::Test {
 protected:
  JointSaveTest() {
    log.SetEcho(false);
    Reopen();
  }
  ~JointSaveTest() override {
    store.reset();
    fs::remove_all(dir);
  }

  // A restart: the store read again from its file, then the engine started over it.
  void Reopen() {
    store.reset();
    store = PlayerStore::Open(dir / kPlayerStoreFile, log);
  }
  void StartEngine() {
    Engine engine(log, SceneRegistry{}, EngineServices{store.get(), nullptr, &files, nullptr});
  }
  std::optional<std::string> Saved() const { return files.Read(kFile); }
  static PlayerStore::Change Pay(int dollars) {
    return PlayerStore::Change().Set(kDollar, dollars);
  }

  fs::path dir = MakeTempFolder("joint");
  Log log;
  DataFolder files{dir, log};
  std::unique_ptr<PlayerStore> store;
};

TEST_F(JointSaveTest, TheValuesAndTheFileLandTogether) {
  ASSERT_TRUE(JointSave(*store, files, kFile, "{\"owned\":1}", Pay(60), log));
  EXPECT_EQ(Saved(), "{\"owned\":1}");
  EXPECT_TRUE(store->Pending().empty());
  Reopen();
  EXPECT_EQ(store->Get(kDollar), 60);
  EXPECT_TRUE(store->Pending().empty());
}

TEST_F(JointSaveTest, AFileThatCannotBeWrittenTakesTheValuesBack) {
  struct Case {
    const char* what;
    StoreKey<int32_t> key;
    std::optional<int> before;  // nullopt: the key was never written
  } cases[] = {{"a key written before", {"dollar", 0}, 100},
               {"a key never written", {"fuel", 0}, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) store->Set(c.key, *c.before);
    fs::create_directory(dir / "save.json");
    EXPECT_FALSE(JointSave(*store, files, kFile, "{}", PlayerStore::Change().Set(c.key, 60), log));
    EXPECT_EQ(store->Get(c.key), c.before.value_or(0));
    EXPECT_TRUE(store->Pending().empty());
    Reopen();
    EXPECT_EQ(store->Get(c.key), c.before.value_or(0));
    EXPECT_TRUE(store->Pending().empty());
    fs::remove(dir / "save.json");
  }
}

TEST_F(JointSaveTest, ASaveCutShortAfterTheStoresCommitIsCompletedAtTheNextStart) {
  struct Case {
    const char* what;
    std::optional<std::string> onDisk;  // what the file held when the crash came
    bool rewritten;
  } cases[] = {
      {"before the first file", std::nullopt, true},
      {"before the file was replaced", "{\"owned\":0}", true},
      {"after the file was replaced", "{\"owned\":1}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "save.json");
    if (c.onDisk) {
      ASSERT_TRUE(files.Write(kFile, *c.onDisk));
    }
    // What the joint save commits before it writes the file; the crash comes right after.
    PlayerStore::Change committed = Pay(60);
    committed.files.emplace(kFile, "{\"owned\":1}");
    ASSERT_TRUE(store->Apply(committed));
    Reopen();
    const std::size_t before = log.Count();
    StartEngine();
    EXPECT_EQ(Saved(), "{\"owned\":1}");
    EXPECT_EQ(store->Get(kDollar), 60);
    EXPECT_TRUE(store->Pending().empty());
    bool logged = false;
    for (const LogLine& line : log.Since(before))
      logged = logged || line.text.find("whose save a crash had cut short") != std::string::npos;
    EXPECT_EQ(logged, c.rewritten);
    Reopen();
    EXPECT_TRUE(store->Pending().empty()) << "the record is gone from the file too";
  }
}

TEST_F(JointSaveTest, ARecordThatCannotBeCompletedWaitsOrIsDropped) {
  PlayerStore::Change committed = Pay(60);
  committed.files.emplace(kFile, "{\"owned\":1}");
  committed.files.emplace("/../outside.json", "{}");
  ASSERT_TRUE(store->Apply(committed));
  // The file's place is taken for this start: it is tried again at the next one.
  fs::create_directory(dir / "save.json");
  StartEngine();
  EXPECT_TRUE(log.Contains("Cannot complete /save.json"));
  EXPECT_TRUE(log.Contains("a file outside the data folder, /../outside.json; dropped"));
  EXPECT_EQ(store->Pending().size(), 1u);
  EXPECT_FALSE(fs::exists(dir.parent_path() / "outside.json"));
  fs::remove(dir / "save.json");
  StartEngine();
  EXPECT_EQ(Saved(), "{\"owned\":1}");
  EXPECT_TRUE(store->Pending().empty());
}

}  // namespace
}  // namespace tdk::test
