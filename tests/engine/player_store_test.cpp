/*
 * Exercises a typed key-value store kept in an SQLite file through restarts, sudden kills, damaged
 * files and refused writes. Each test works in its own temporary folder, and opening the same path
 * again stands for a restart, so a store is usually left to go out of scope before the next is
 * opened. Conditions that would affect the whole test process, such as a file size limit or
 * dropped privileges, are set up in a forked child whose exit code carries the result back. The
 * parent then reopens the file to see what really reached the disk.
 */
#include "platform/engine/player_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tdk {
namespace {

namespace fs = std::filesystem;
using ::testing::AnyOf;
using ::testing::ElementsAreArray;
using ::testing::Eq;

// The typed API must refuse a value of the wrong type at compile time.
template <class Key, class Value>
concept Settable = requires(PlayerStore& store, const Key& key, Value value) {
  // Inside a requires expression the call is checked for validity but not run, so a refused type
  // makes the concept false instead of breaking the build.
  store.Set(key, value);
};
static_assert(Settable<StoreKey<int32_t>, int32_t>);
static_assert(Settable<StoreKey<float>, float>);
static_assert(Settable<StoreKey<std::string>, const char*>);
static_assert(Settable<StoreKey<std::string>, std::string>);
static_assert(!Settable<StoreKey<int32_t>, float>);
// A bool converts to int32_t by itself, so a Set with a plain int32_t parameter would accept it.
// The same holds for float to int32_t and for the numeric pairs below.
static_assert(!Settable<StoreKey<int32_t>, bool>);
static_assert(!Settable<StoreKey<int32_t>, const char*>);
static_assert(!Settable<StoreKey<float>, int32_t>);
static_assert(!Settable<StoreKey<float>, double>);
static_assert(!Settable<StoreKey<std::string>, int32_t>);

// The file must exist, because file_size throws otherwise; callers with an optional file check
// first.
std::string ReadBytes(const fs::path& file) {
  std::string bytes(fs::file_size(file), '\0');
  std::ifstream(file, std::ios::binary)
      .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// bytes can be read back straight after the call.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Floats are compared by their bits, since == takes -0 and 0 as equal. Any NaN matches any other
// NaN, which == would deny.
bool SameValue(const StoreValue& a, const StoreValue& b) {
  // The types must agree before the reads below, as std::get throws when the variant holds another
  // type.
  if (a.index() != b.index()) return false;
  if (const auto* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::isnan(*fa) ? std::isnan(fb)
                           : std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(fb);
  }
  return a == b;
}

// Runs `body` in a forked child and returns its exit code; EXPECT failures in the child
// make it exit with 1.
int RunInChild(const std::function<void()>& body) {
  // Output still buffered at the fork would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    std::fflush(nullptr);
    // _exit leaves without running exit handlers or the parent's remaining tests; that is also why
    // the buffers are flushed by hand just before.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives 128 plus its number, as shells do: SIGKILL, 9, becomes 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class PlayerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetEcho(false);
    std::random_device random;
    // The process id and a random number keep test processes that run side by side out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / std::string("tdk-store-")
                                           .append(std::to_string(getpid()))
                                           .append("-")
                                           .append(std::to_string(random()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // A test may end while the folder is still read-only, and then its files could not be removed.
    // The error code overloads keep a failed cleanup from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  fs::path File() const { return dir_ / kPlayerStoreFile; }
  std::unique_ptr<PlayerStore> OpenStore() { return PlayerStore::Open(File(), log_); }

  // Files in the folder besides the store and its journals: the moved-aside copies.
  std::vector<fs::path> AsideCopies() const {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // The prefix test drops the store with its own -wal and -shm files, the suffix tests drop
      // the journals that belong to a copy. A copy is therefore found only if its name doesn't
      // begin with the store's.
      if (!name.starts_with(std::string(kPlayerStoreFile)) && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        copies.push_back(entry.path());
      }
    }
    // Directory order is unspecified, so the paths are sorted for a stable result.
    std::sort(copies.begin(), copies.end());
    return copies;
  }

  // All fragments have to occur in one and the same line of the given level; spread over several
  // lines they don't count.
  bool Logged(LogLevel level, const std::vector<std::string>& fragments) const {
    for (const LogLine& line : log_.Since(0)) {
      if (line.level == level &&
          std::all_of(fragments.begin(), fragments.end(), [&](const std::string& f) {
            return line.text.find(f) != std::string::npos;
          })) {
        return true;
      }
    }
    return false;
  }

  // The stores are locals of the tests, so they are gone before the log they were opened with.
  Log log_;
  fs::path dir_;
};

TEST_F(PlayerStoreTest, EveryValueSurvivesARestartWithItsType) {
  // The values sit at the edges of each type, or would suffer from careless handling: a cut at a
  // nul byte, quoting in SQL text, a check for valid UTF-8, or keys compared without regard to
  // case.
  const std::vector<PlayerStore::Entry> written = {
      {"int.zero", StoreType::Int, 0},
      {"int.min", StoreType::Int, std::numeric_limits<int32_t>::min()},
      {"int.max", StoreType::Int, std::numeric_limits<int32_t>::max()},
      {"dollar", StoreType::Int, 1},
      {"Dollar", StoreType::Int, 2},  // keys are case-sensitive
      {"float.negzero", StoreType::Float, -0.f},
      {"float.denormal", StoreType::Float, std::numeric_limits<float>::denorm_min()},
      {"float.max", StoreType::Float, std::numeric_limits<float>::max()},
      {"float.inf", StoreType::Float, -std::numeric_limits<float>::infinity()},
      {"float.nan", StoreType::Float, std::numeric_limits<float>::quiet_NaN()},
      {"float.exp", StoreType::Float, 100.f * 1.133f},
      {"text.empty", StoreType::Text, std::string()},
      {"text.quotes", StoreType::Text, std::string(R"(it's "quoted" \ 'twice')")},
      {"text.sql", StoreType::Text, std::string("x'); DROP TABLE player_state; --")},
      {"text.utf8", StoreType::Text, std::string("İstanbul – Nuuk 🚗 Ağrı")},
      {"text.nul", StoreType::Text, std::string("a\0b\0", 4)},
      {"text.bytes", StoreType::Text, std::string("\xff\xfe\x80 not utf-8")},
      {"text.long", StoreType::Text, std::string(200'000, 'z')},
      {"'); DROP TABLE player_state; --", StoreType::Text, std::string("key as SQL")},
  };
  {
    auto store = OpenStore();
    ASSERT_TRUE(store->IsPersistent());
    for (const auto& entry : written) {
      // The visit picks the setter from the type the variant holds, so the table needs no separate
      // code for each kind.
      const bool saved = std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int32_t>) return store->SetInt(entry.name, v);
            if constexpr (std::is_same_v<V, float>) return store->SetFloat(entry.name, v);
            if constexpr (std::is_same_v<V, std::string>) {
              return store->SetString(entry.name, v);
            }
          },
          entry.value);
      EXPECT_TRUE(saved) << entry.name;
    }
  }
  // All() is expected in name order by bytes, where "Dollar" comes before "dollar", so the table
  // is put in the same order before the two are compared by index.
  auto sorted = written;
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });

  const auto reopened = OpenStore()->All();
  ASSERT_EQ(reopened.size(), sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    SCOPED_TRACE(sorted[i].name);
    EXPECT_EQ(reopened[i].name, sorted[i].name);
    EXPECT_EQ(reopened[i].type, sorted[i].type);
    EXPECT_TRUE(SameValue(reopened[i].value, sorted[i].value));
  }
  // Neither writing nor reopening may log a thing when all goes well.
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(PlayerStoreTest, ReadsWithAnotherTypeOrAnUnwrittenKeyYieldTheReadersDefault) {
  struct Case {
    const char* label;
    // Empty stands for a key that is not written at all, as opposed to one holding a value of
    // another type.
    std::optional<StoreValue> written;
  };
  const Case cases[] = {
      {"never written", std::nullopt},
      {"int", int32_t{42}},
      {"float", 2.5f},
      {"text", std::string("abc")},
      {"text that looks like a number", std::string("42")},
  };
  {
    auto store = OpenStore();
    for (const Case& c : cases) {
      if (!c.written) continue;
      if (const auto* i = std::get_if<int32_t>(&*c.written)) store->SetInt(c.label, *i);
      if (const auto* f = std::get_if<float>(&*c.written)) store->SetFloat(c.label, *f);
      if (const auto* s = std::get_if<std::string>(&*c.written)) store->SetString(c.label, *s);
    }
  }
  for (const char* when : {"same session", "after restart"}) {
    auto store = OpenStore();  // the first pass reads what the file gave back, too
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + ", " + when);
      // The index follows the variant's order: 0 for int, 1 for float, 2 for text. Text "42" has
      // index 2, so GetInt doesn't parse it and returns the reader's -7.
      const auto held = [&](std::size_t type) { return c.written && c.written->index() == type; };
      EXPECT_EQ(store->GetInt(c.label, -7), held(0) ? std::get<0>(*c.written) : -7);
      EXPECT_EQ(store->GetInt(c.label), held(0) ? std::get<0>(*c.written) : 0);
      EXPECT_EQ(store->GetFloat(c.label, 7.5f), held(1) ? std::get<1>(*c.written) : 7.5f);
      EXPECT_EQ(store->GetString(c.label, "dflt"), held(2) ? std::get<2>(*c.written) : "dflt");
      // HasKey ignores the type: a key that GetInt can't read still counts as present.
      EXPECT_EQ(store->HasKey(c.label), c.written.has_value());
    }
  }
  // The key carries its own default, so the first Get yields 1 without a fallback at the call, and
  // a stored 0.25 takes its place afterwards.
  constexpr StoreKey<float> kVolume{"musicVolume", 1.f};
  auto store = OpenStore();
  EXPECT_EQ(store->Get(kVolume), 1.f);
  EXPECT_TRUE(store->Set(kVolume, 0.25f));
  EXPECT_EQ(store->Get(kVolume), 0.25f);
}

TEST_F(PlayerStoreTest, RewritingWithAnotherTypeReplacesTheOldTypeOnDisk) {
  {
    auto store = OpenStore();
    store->SetInt("stage", 3);
    store->SetString("stage", "three");
    EXPECT_EQ(store->GetInt("stage", -1), -1);
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("stage", -1), -1);
  EXPECT_EQ(store->GetString("stage"), "three");
  // One row is left because a key is identified by its name alone; the text took the place of the
  // int instead of standing beside it.
  ASSERT_EQ(store->All().size(), 1u);
  EXPECT_EQ(store->All()[0].type, StoreType::Text);
}

// A child process writes and acknowledges each round through a pipe; it is killed the
// moment the chosen acknowledgement arrives. Every acknowledged value must be on disk,
// and what is there must be a prefix of the write order.
class PlayerStoreKillTest : public PlayerStoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayerStoreKillTest, AcknowledgedWritesSurviveSigkill) {
  const int kill_after = GetParam();
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // Flushed before the fork so that pending output isn't printed by both processes.
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipe_fds[0]);
    Log log;
    log.SetEcho(false);
    auto store = PlayerStore::Open(File(), log);
    // The bound only ends the child if no signal comes; the parent is expected to kill it long
    // before.
    for (int32_t round = 1; round < 1'000'000; ++round) {
      const bool saved = store->SetInt("laps", round) &&
                         store->SetFloat("best", static_cast<float>(round) * 0.25f) &&
                         store->SetString("driver", std::string("d").append(std::to_string(round)));
      // The round is sent after all three saves have returned true, so a number in the pipe
      // promises that the whole round is on disk.
      if (!saved || write(pipe_fds[1], &round, sizeof round) != sizeof round) _exit(1);
    }
    _exit(0);
  }
  // The parent must give up its own copy of the write end. While it stays open, the draining loop
  // below would wait for more data instead of seeing the end.
  close(pipe_fds[1]);
  int32_t acked = 0;
  int32_t round = 0;
  while (acked < kill_after && read(pipe_fds[0], &round, sizeof round) == sizeof round) {
    acked = round;
  }
  kill(pid, SIGKILL);
  int status = 0;
  // Waiting comes before the last reads: once the child is dead nothing more can arrive, and
  // rounds it finished between the chosen one and the signal are still in the pipe.
  waitpid(pid, &status, 0);
  while (read(pipe_fds[0], &round, sizeof round) == sizeof round) acked = round;
  close(pipe_fds[0]);
  // Shows that the child was really cut off by the signal and did not leave earlier through a
  // failed save.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  ASSERT_GE(acked, kill_after);

  auto store = OpenStore();
  const int32_t laps = store->GetInt("laps");
  // Rounds were stored as quarters, which a float holds exactly in this range, so the division
  // gives the round number back without error.
  const float best_rounds = store->GetFloat("best") / 0.25f;
  const std::string driver = store->GetString("driver");
  ASSERT_TRUE(driver.starts_with("d")) << driver;
  const int32_t driver_round = std::stoi(driver.substr(1));
  // Each round writes laps, then best, then driver, so at any moment laps >= best >= driver, with
  // laps at most one ahead. A kill after laps of round 31 leaves 31, 30 and 30.
  EXPECT_GE(driver_round, acked);
  EXPECT_GE(best_rounds, static_cast<float>(driver_round));
  EXPECT_GE(static_cast<float>(laps), best_rounds);
  EXPECT_LE(laps, driver_round + 1);
}

// One kill comes right after the first acknowledged round, when the file is new, the other after a
// run of rewrites of the same keys.
INSTANTIATE_TEST_SUITE_P(Rounds, PlayerStoreKillTest, ::testing::Values(1, 30));

// Builds an unreadable store file in its own way.
struct CorruptCase {
  const char* label;
  std::function<void(const fs::path&)> make;
  // GoogleTest finds this by argument lookup and prints the label in its messages instead of the
  // object's raw bytes.
  friend void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.label; }
};

// Returns void because the ASSERT macros need it. A failure ends just this helper, so the test
// that called it has to check for fatal failures itself.
void WithSqlite(const fs::path& file, const char* sql, bool keep_wal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Closing the last connection normally copies the write-ahead log into the main file and deletes
  // it; this setting leaves the log in place.
  if (keep_wal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

const CorruptCase kCorruptCases[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
       // The fixed seed gives the same garbage on every run.
       std::mt19937 random(7);
       std::string bytes(6000, '\0');
       for (char& c : bytes) c = static_cast<char>(random());
       WriteBytes(file, bytes);
     }},
    {"ForeignSchema",
     [](const fs::path& file) {
       WithSqlite(file,
                  "CREATE TABLE scores (id INTEGER, points INTEGER);"
                  "INSERT INTO scores VALUES (1, 900), (2, 450);");
     }},
    {"OurTableWithOtherColumns",
     [](const fs::path& file) {
       WithSqlite(file,
                  "CREATE TABLE player_state (name TEXT, value);"
                  "INSERT INTO player_state VALUES ('dollar', 10);");
     }},
    {"FileRecordsWithOtherColumns",
     [](const fs::path& file) {
       // The main table is well formed here and only the second one lacks columns, which is still
       // enough for the whole file to count as unreadable.
       WithSqlite(file,
                  "CREATE TABLE player_state (name TEXT PRIMARY KEY, type TEXT, value);"
                  "INSERT INTO player_state VALUES ('dollar', 'int', 70);"
                  "CREATE TABLE pending_file (name TEXT);"
                  "INSERT INTO pending_file VALUES ('/TorqueDukeData.json');");
     }},
    {"EntryWithAValueOfTheWrongType",
     [](const fs::path& file) {
       // The row says int but holds text, which SQLite accepts in a column without a declared
       // type. The mismatch can be found only by reading the rows, not from the schema.
       WithSqlite(file,
                  "CREATE TABLE player_state (name TEXT PRIMARY KEY, type TEXT, value);"
                  "INSERT INTO player_state VALUES ('dollar', 'int', 'lots');");
     }},
    {"BadHeaderWithAWriteAheadLog",
     [](const fs::path& file) {
       // The last row lands in the log, the header page stays in the main file.
       WithSqlite(file,
                  "CREATE TABLE player_state (name TEXT PRIMARY KEY, type TEXT, value);"
                  "INSERT INTO player_state VALUES ('dollar', 'int', 70);"
                  "PRAGMA journal_mode = WAL;"
                  "INSERT INTO player_state VALUES ('fuel', 'int', 3);",
                  /*keep_wal=*/true);
       // Opening for both input and output keeps the rest of the file; output alone would truncate
       // it. The 12 bytes overwrite the start of the signature by which SQLite knows its files.
       std::fstream(file, std::ios::binary | std::ios::in | std::ios::out) << "not a header";
     }},
    {"TruncatedStore",
     [](const fs::path& file) {
       {
         Log log;
         log.SetEcho(false);
         auto store = PlayerStore::Open(file, log);
         // 200 values of 100 bytes come to 20,000 bytes, so the cut below falls among real data
         // and not in an almost empty file.
         for (int i = 0; i < 200; ++i) {
           store->SetString(std::string("key").append(std::to_string(i)), std::string(100, 'v'));
         }
       }
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
};

class PlayerStoreCorruptTest : public PlayerStoreTest,
                               public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerStoreCorruptTest, IsMovedAsideIntactAndAFreshStoreStarts) {
  GetParam().make(File());
  // An ASSERT that fails inside the maker returns from the maker alone; without this check the
  // test would go on with a half-built file.
  ASSERT_FALSE(HasFatalFailure());
  // Read before the store is opened, because opening is what moves the file away.
  const std::string original = ReadBytes(File());
  // += appends to the file name itself, where / would have added a path component.
  const fs::path wal = fs::path(File()) += "-wal";
  const std::optional<std::string> original_wal =
      fs::exists(wal) ? std::optional(ReadBytes(wal)) : std::nullopt;

  {
    auto store = OpenStore();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(store->SetInt("dollar", 25));
  }
  const auto copies = AsideCopies();
  ASSERT_EQ(copies.size(), 1u);
  // Compared inside EXPECT_TRUE, so a mismatch doesn't print thousands of raw bytes.
  EXPECT_TRUE(ReadBytes(copies[0]) == original);
  if (original_wal) {
    // The log has to travel under the copy's own name, because SQLite looks for it beside a
    // database by adding -wal. Rows found only in the log would otherwise be lost to the copy.
    const fs::path copy_wal = fs::path(copies[0]) += "-wal";
    ASSERT_TRUE(fs::exists(copy_wal));
    EXPECT_TRUE(ReadBytes(copy_wal) == *original_wal);
  }
  EXPECT_TRUE(Logged(LogLevel::Warning, {File().string(), copies[0].string()}));

  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("dollar"), 25);
  // Still one copy: the fresh store is valid, so opening it again moves nothing aside.
  EXPECT_EQ(AsideCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerStoreCorruptTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(PlayerStoreTest, ASecondCorruptionKeepsTheFirstMovedAsideCopy) {
  WriteBytes(File(), std::string(5000, 'A'));
  // The temporary store is destroyed at the end of the statement, so the file is closed before it
  // is overwritten with the second damage.
  OpenStore()->SetInt("dollar", 1);
  WriteBytes(File(), std::string(5000, 'B'));
  OpenStore();

  const auto copies = AsideCopies();
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> contents;
  for (const auto& copy : copies) contents.push_back(ReadBytes(copy));
  // The names of the copies needn't follow the order in which they were made, so the contents are
  // sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_THAT(contents, ElementsAreArray({std::string(5000, 'A'), std::string(5000, 'B')}));
}

TEST_F(PlayerStoreTest, AMissingFolderOrAnEmptyFileStartsAnEmptyStore) {
  // Neither "data" nor "deeper" exists yet, so opening has to create both levels.
  const fs::path nested = dir_ / "data" / "deeper" / std::string(kPlayerStoreFile);
  fs::create_directories(dir_ / "empty");
  const fs::path empty = dir_ / "empty" / std::string(kPlayerStoreFile);
  WriteBytes(empty, "");
  for (const fs::path& file : {nested, empty}) {
    SCOPED_TRACE(file.string());
    {
      auto store = PlayerStore::Open(file, log_);
      EXPECT_TRUE(store->IsPersistent());
      EXPECT_TRUE(store->All().empty());
      EXPECT_TRUE(store->SetInt("fuel", 10));
    }
    EXPECT_EQ(PlayerStore::Open(file, log_)->GetInt("fuel"), 10);
  }
  // A first start is no fault: nothing is logged for a missing or empty file, unlike for a damaged
  // one.
  EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(PlayerStoreTest, AFolderThatCannotBeCreatedLeavesAStoreInMemory) {
  // A regular file in the middle of the path makes creating the folder fail for root too, so this
  // needs no change of user.
  WriteBytes(dir_ / "blocker", "a file where the folder should be");
  auto store = PlayerStore::Open(dir_ / "blocker" / "data" / kPlayerStoreFile, log_);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(Logged(LogLevel::Error, {(dir_ / "blocker" / "data").string()}));

  // False says that the value wasn't saved, not that it was dropped: the session goes on with 500
  // in memory.
  EXPECT_FALSE(store->SetInt("dollar", 500));
  EXPECT_EQ(store->GetInt("dollar"), 500);
  EXPECT_TRUE(Logged(LogLevel::Error, {"'dollar'"}));
}

TEST_F(PlayerStoreTest, AReadOnlyFolderKeepsTheFileAndServesTheSessionFromMemory) {
  OpenStore()->SetInt("dollar", 5);
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
  fs::permissions(dir_, fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);

  // Giving up root can't be undone, so it happens in a child. The group goes first, because after
  // setuid the process would no longer be allowed to change it.
  const int child = RunInChild([&] {
    // Root writes anywhere; run as nobody so the folder's mode means something.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    auto store = OpenStore();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(Logged(LogLevel::Error, {File().string()}));
    // The values already on disk are still loaded, even though nothing new can be saved.
    EXPECT_EQ(store->GetInt("dollar"), 5);
    EXPECT_FALSE(store->SetInt("dollar", 9));
    EXPECT_EQ(store->GetInt("dollar"), 9);
  });
  // 77 is the child's sign that it couldn't change user, which makes the test skipped and not
  // failed.
  if (child == 77) GTEST_SKIP() << "cannot drop root privileges";
  EXPECT_EQ(child, 0);

  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
  // The 9 lived only in the child's session. The file must also still be in place, since being
  // unable to write is no reason to treat it as damaged.
  EXPECT_EQ(OpenStore()->GetInt("dollar"), 5);
  EXPECT_TRUE(AsideCopies().empty());
}

TEST_F(PlayerStoreTest, AFailedWriteHoldsInMemoryAndIsSavedWithTheNextGoodWrite) {
  const int child = RunInChild([&] {
    auto store = OpenStore();
    ASSERT_TRUE(store->SetInt("dollar", 1));

    // A file size limit of zero makes every write fail, as a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write over the limit returns an error; by default the signal would
    // end the process.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops to zero. The hard limit is kept, so the process may raise the soft
    // one again without privileges.
    const rlimit full{0, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    EXPECT_FALSE(store->SetInt("dollar", 2));
    EXPECT_FALSE(store->SetString("name", "Ayla"));
    setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_EQ(store->GetInt("dollar"), 2);
    EXPECT_EQ(store->GetString("name"), "Ayla");
    EXPECT_TRUE(Logged(LogLevel::Error, {"'dollar'", File().string()}));
    EXPECT_TRUE(Logged(LogLevel::Error, {"'name'"}));
    // This write names a third key, yet it must also carry the two that failed, which the parent
    // checks after reopening.
    EXPECT_TRUE(store->SetInt("fuel", 10));
  });
  // A failed ASSERT leaves just the lambda, and RunInChild turns it into exit code 1, so failures
  // in the child show here.
  EXPECT_EQ(child, 0);

  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("dollar"), 2);
  EXPECT_EQ(store->GetString("name"), "Ayla");
  EXPECT_EQ(store->GetInt("fuel"), 10);
}

TEST_F(PlayerStoreTest, AChangeIsSavedWholeWithItsFileRecordOrNotAtAll) {
  const int child = RunInChild([&] {
    auto store = OpenStore();
    ASSERT_TRUE(store->SetInt("dollar", 100));
    PlayerStore::Change buy;
    buy.values = {{"dollar", int32_t{40}}, {"name", std::string("Ayla")}};
    // Files map a path to the content recorded for it; an empty optional, used further down,
    // removes the record.
    buy.files.emplace("/save.json", "{\"owned\":1}");
    ASSERT_TRUE(store->Apply(buy));

    // A full disk refuses the next change: none of it holds, in memory either.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{0, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    PlayerStore::Change next;
    next.values = {{"dollar", int32_t{0}}, {"fuel", int32_t{3}}};
    next.files.emplace("/save.json", std::nullopt);
    next.files.emplace("/other.json", "{}");
    EXPECT_FALSE(store->Apply(next));
    setrlimit(RLIMIT_FSIZE, &limit);
    // A refused change is undone in memory as well, unlike a refused SetInt, which keeps its new
    // value for the session. The record from the first change must also survive the attempt to
    // remove it.
    EXPECT_EQ(store->GetInt("dollar"), 40);
    EXPECT_FALSE(store->HasKey("fuel"));
    EXPECT_EQ(store->Pending(), (PlayerStore::PendingFiles{{"/save.json", "{\"owned\":1}"}}));
    EXPECT_TRUE(Logged(LogLevel::Error, {"'dollar', 'fuel'", "none of it was made"}));
    // Refused changes are not retried behind the player's back.
    ASSERT_TRUE(store->SetInt("icar", 2));
  });
  EXPECT_EQ(child, 0);

  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("dollar"), 40);
  EXPECT_EQ(store->GetString("name"), "Ayla");
  EXPECT_FALSE(store->HasKey("fuel"));
  EXPECT_EQ(store->Pending(), (PlayerStore::PendingFiles{{"/save.json", "{\"owned\":1}"}}));
  PlayerStore::Change done;
  done.files.emplace("/save.json", std::nullopt);
  // Taking the record away is itself a saved change, so the pending list is empty after another
  // opening too.
  ASSERT_TRUE(store->Apply(done));
  EXPECT_TRUE(OpenStore()->Pending().empty());
}

TEST_F(PlayerStoreTest, AStoreInMemoryOnlyRefusesAChangeItCouldNotKeep) {
  WriteBytes(dir_ / "blocker", "a file where the folder should be");
  auto store = PlayerStore::Open(dir_ / "blocker" / "data" / kPlayerStoreFile, log_);
  ASSERT_FALSE(store->IsPersistent());
  // Where SetInt would keep the 5 for the session, Apply turns the change down whole, and the key
  // stays absent.
  EXPECT_FALSE(store->Apply(PlayerStore::Change().Set(StoreKey<int32_t>{"dollar"}, 5)));
  EXPECT_FALSE(store->HasKey("dollar"));
  EXPECT_TRUE(Logged(LogLevel::Error, {"'dollar' not made"}));
}

}  // namespace
}  // namespace tdk
