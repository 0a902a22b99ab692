// The data folder keeps every file the game names inside it, replaces files whole, refuses
// to read what no save file could be, and writes with the user's default permissions.

#include "platform/engine/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

// The members are built in the order they are declared, and that order matters: root is made from
// base, and files needs both root and log. The tests put files straight into root, which exists
// once files has been built.
class DataFolderTest : public ::testing::Test {
 protected:
  DataFolderTest() { log.SetEcho(false); }
  ~DataFolderTest() override { fs::remove_all(base); }

  fs::path base = MakeTempFolder("folder");
  fs::path root = base / "data";
  Log log;
  DataFolder files{root, log};
};

TEST_F(DataFolderTest, NamesThatWouldLeaveTheFolderAreRefused) {
  // One leading slash is dropped, but any other separator, a backslash included, refuses the name.
  // The name with a zero byte is given its length of 9, since a plain literal would end at the
  // zero and become the harmless "nul".
  const struct {
    std::string name;
    bool inside;
  } cases[] = {
      {"/TorqueDukeData.json", true},
      {"game.log", true},
      {"..", false},
      {"/..", false},
      {"../escape.json", false},
      {"/etc/passwd", false},
      {"sub/file.json", false},
      {"a\\b", false},
      {std::string("nul\0.json", 9), false},
      {"", false},
      {".", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = files.Resolve(c.name);
    EXPECT_EQ(path.has_value(), c.inside);
    if (path) {
      EXPECT_EQ(path->parent_path(), root);
    }
    // Write has to agree with Resolve on every name, so a refused name cannot reach the disk by
    // the other call.
    EXPECT_EQ(files.Write(c.name, "x"), c.inside);
  }
  // Nothing was written beside the folder or above it.
  EXPECT_EQ(std::distance(fs::directory_iterator(base), fs::directory_iterator()), 1);
  EXPECT_FALSE(fs::exists(base / "escape.json"));
}

TEST_F(DataFolderTest, AFileLargerThanAnySaveIsNotReadAndSaysSo) {
  {
    std::ofstream big(root / "big.json", std::ios::binary);
    // Seeking to the cap and putting one byte there gives a size of 16777216 + 1 without writing
    // the bytes before it. The inner block closes the stream, so the file has its full size before
    // Read looks at it.
    big.seekp(static_cast<std::streamoff>(DataFolder::kMaxReadBytes));
    big.put('}');
  }
  EXPECT_FALSE(files.Read("big.json"));
  EXPECT_TRUE(log.Contains("big.json holds 16777217 bytes, more than any file of the game"));
  ASSERT_TRUE(files.Write("small.json", "{}"));
  EXPECT_EQ(files.Read("small.json"), "{}");
}

// Each of these once hung the reader, grew it to gigabytes or read beyond the folder.
TEST_F(DataFolderTest, OnlyRegularFilesOfTheFolderAreReadAndNothingElseIsWaitedOn) {
  const fs::path outside = base / "outside.json";
  std::ofstream(outside) << R"({"secret": 1})";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* logged;
  } cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "is not a regular file; not read"},
      {"link to the zero device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "is a link; not read"},
      {"link out of the folder", [&](const fs::path& p) { fs::create_symlink(outside, p); },
       "is a link; not read"},
      {"directory", [](const fs::path& p) { fs::create_directory(p); },
       "is not a regular file; not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = root / "leaderboard.json";
    c.make(path);
    // Opening a pipe for reading normally waits for a writer, and the zero device never ends, so a
    // prompt refusal counts as much as the empty result.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(files.Read("leaderboard.json"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(log.Contains(path.string() + " " + c.logged));
    // All cases use the same name, so it has to be free again for the next one. For a link this
    // removes the link and not its target.
    fs::remove_all(path);
  }
}

TEST(ReadRegularFile, TheCapHoldsForWhatIsReadAndALinkIsFollowedOnlyWhenAsked) {
  Log log;
  log.SetEcho(false);
  // A device reports no size: only the bytes read can show it is endless.
  EXPECT_FALSE(ReadRegularFile("/dev/zero", 1024, /*followLinks=*/true, log));
  EXPECT_TRUE(log.Contains("/dev/zero is not a regular file; not read"));
  // A regular file that says it is empty and is not: what is read counts, not what it said.
  EXPECT_FALSE(ReadRegularFile("/proc/self/maps", 16, /*followLinks=*/true, log));
  EXPECT_TRUE(log.Contains("/proc/self/maps holds more than 16 bytes"));

  const fs::path dir = MakeTempFolder("regular");
  std::ofstream(dir / "settings.json") << "{}";
  fs::create_symlink(dir / "settings.json", dir / "link.json");
  // The cap is inclusive: two bytes pass a cap of 2 and fail a cap of 1 below.
  EXPECT_EQ(ReadRegularFile(dir / "link.json", 2, /*followLinks=*/true, log), "{}");
  // The same file and cap as the call before, so only the link can be the reason for the refusal.
  EXPECT_FALSE(ReadRegularFile(dir / "link.json", 2, /*followLinks=*/false, log));
  EXPECT_FALSE(ReadRegularFile(dir / "settings.json", 1, /*followLinks=*/true, log));
  EXPECT_TRUE(log.Contains("settings.json holds 2 bytes, more than any file of the game"));
  EXPECT_FALSE(ReadRegularFile(dir / "missing.json", 2, /*followLinks=*/true, log));
  fs::remove_all(dir);
}

TEST_F(DataFolderTest, ALinkLeftUnderTheTemporaryNameIsNeverWrittenThrough) {
  const fs::path outside = base / "outside.txt";
  std::ofstream(outside) << "untouched";
  // If Write simply opened this name, the bytes would go through the link and land in outside.txt.
  fs::create_symlink(outside, root / "save.json.tmp");
  ASSERT_TRUE(files.Write("save.json", "new"));
  EXPECT_EQ(files.Read("save.json"), "new");
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
  // Nor may the link itself have been renamed into place as the save.
  EXPECT_FALSE(fs::is_symlink(root / "save.json"));
}

TEST_F(DataFolderTest, FilesGetTheUsersDefaultPermissions) {
  // The mask belongs to the whole process, so the old one is put back before any ASSERT can leave
  // the test.
  const mode_t old = ::umask(027);
  const bool written = files.Write("perm.json", "{}");
  ::umask(old);
  ASSERT_TRUE(written);
  struct stat st {};
  ASSERT_EQ(::stat((root / "perm.json").c_str(), &st), 0);
  // 0666 without the bits of 027 is 0640. A file left with the private 0600 that temporary files
  // often get would fail here.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DataFolderTest, NothingLeftUnderTheOldTemporaryNameBlocksASave) {
  const struct {
    const char* what;
    void (*plant)(const fs::path&);
  } cases[] = {
      {"an empty folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a folder with a file inside",
       [](const fs::path& p) {
         fs::create_directory(p);
         std::ofstream(p / "inside") << "kept";
       }},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each thing planted here would stop a save that used this fixed name: a folder cannot be
    // opened as a file, and a pipe opened for writing normally waits for a reader.
    const fs::path blocker = root / "save.json.tmp";
    c.plant(blocker);
    EXPECT_TRUE(files.Write("save.json", c.what));
    EXPECT_EQ(files.Read("save.json"), c.what);
    // symlink_status looks at the entry itself and would not follow a link.
    EXPECT_TRUE(fs::exists(fs::symlink_status(blocker))) << "what stood there is left alone";
    fs::remove_all(blocker);
  }
  // Each save's temporary file went with its rename.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"save.json"});
}

TEST_F(DataFolderTest, TemporaryFilesOfAKilledRunGoBeforeTheNextRunsFirstSaveAndNothingElseDoes) {
  const fs::path outside = base / "outside.txt";
  std::ofstream(outside) << "untouched";
  // This is the one entry that should go: a regular file whose name ends in ".tmp-" and exactly
  // eight hex digits.
  std::ofstream(root / "save.json.tmp-0123abcd") << "half a sav";
  // A folder and a link with matching names stay, because the name alone is not enough.
  fs::create_directory(root / "dir.json.tmp-89abcdef");
  fs::create_symlink(outside, root / "link.json.tmp-01234567");
  // "xyz" is not hex and "0123abcd9" has nine digits, so neither counts as a temporary name.
  for (const char* kept : {"notes.tmp-xyz", "save.json", "other.tmp-0123abcd9"})
    std::ofstream(root / kept) << "kept";

  // The next run clears them before its first save.
  const DataFolder again(root, log);
  // Building the folder object removes nothing; the clearing waits for the first Write.
  EXPECT_TRUE(fs::exists(root / "save.json.tmp-0123abcd"));
  ASSERT_TRUE(again.Write("other.json", "{}"));
  EXPECT_FALSE(fs::exists(root / "save.json.tmp-0123abcd"));
  for (const char* kept : {"dir.json.tmp-89abcdef", "link.json.tmp-01234567", "notes.tmp-xyz",
                           "save.json", "other.tmp-0123abcd9"}) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(root / kept))) << kept;
  }
  // The link's target is read as well, to show that the clearing did not reach through the link.
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
}

TEST_F(DataFolderTest, ADamagedFileIsMovedAsideNeverOverAnEarlierCopy) {
  for (int n = 1; n <= 3; ++n) {
    // The number makes the three contents differ, so an overwritten copy would show; the trailing
    // "xx" must survive, as the file is moved and not repaired.
    const std::string bytes = "{\"copy\":" + std::to_string(n) + "}xx";
    std::ofstream(root / "save.json", std::ios::binary) << bytes;
    const fs::path kept = root / ("save.corrupt-" + std::to_string(n) + ".json");
    EXPECT_EQ(files.MoveAside("/save.json"), kept);
    EXPECT_FALSE(fs::exists(root / "save.json"));
    EXPECT_EQ(files.Read("save.corrupt-" + std::to_string(n) + ".json"), bytes);
    EXPECT_TRUE(
        log.Contains((root / "save.json").string() + " is damaged; kept as " + kept.string()));
  }
  EXPECT_EQ(files.Read("save.corrupt-1.json"), "{\"copy\":1}xx");
  // The third round took save.json away, so nothing is left to move: the result is empty and the
  // failure is logged.
  EXPECT_FALSE(files.MoveAside("/save.json"));
  EXPECT_TRUE(log.Contains("could not be moved aside"));
}

}  // namespace
}  // namespace tdk::test
