// The log's text outputs carry one line per call, whatever the text holds.

#include "platform/engine/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

// Newline, carriage return and tab get their two-character escapes, and the other control bytes
// tried here become \x with two hex digits. UTF-8 bytes pass unchanged. A backslash already in the
// text isn't doubled, so the output can't be decoded back with certainty.
TEST(LogLine, ControlCharactersBecomeEscapes) {
  const struct {
    // A std::string rather than a char pointer, because the nul case gives its length, 8; read as
    // a C string it would end after "nul".
    std::string text;
    std::string line;
  } cases[] = {
      {"plain text, ünïcode kept", "plain text, ünïcode kept"},
      {"a\nb", "a\\nb"},
      {"a\r\nb\tc", "a\\r\\nb\\tc"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(OneLine(c.text), c.line) << c.line;
}

TEST(LogLine, AnOutsideTextCannotForgeALineOfGameLog) {
  const auto dir = MakeTempFolder("log");
  {
    // The inner scope destroys the log before the file is read back, so no line can still sit in
    // an open stream.
    Log log;
    log.SetEcho(false);
    ASSERT_TRUE(log.OpenFile(dir / "game.log"));
    log.Info("Received a new message from: x\n[error] player store: forged");
    log.Info("next");
    EXPECT_TRUE(log.Contains("x\n[error]")) << "the captured line keeps the text as given";
  }
  std::ifstream in(dir / "game.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Two calls must give two lines; an unescaped newline in the first message would make three, the
  // second of them looking like a real error entry.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[info] Received a new message from: x\\n[error] player store: forged");
  EXPECT_EQ(lines[1], "[info] next");
  std::filesystem::remove_all(dir);
}

TEST(LogLine, MemoryKeepsTheLatestLinesAndGameLogKeepsThemAll) {
  const auto dir = MakeTempFolder("log-kept");
  constexpr std::size_t kWritten = Log::kKeptLines + 10;
  {
    Log log;
    log.SetEcho(false);
    ASSERT_TRUE(log.OpenFile(dir / "game.log"));
    for (std::size_t i = 0; i < kWritten; ++i) log.Info("line " + std::to_string(i));
    EXPECT_EQ(log.Count(), kWritten);
    EXPECT_FALSE(log.Contains("line 0"));
    EXPECT_TRUE(log.Contains("line " + std::to_string(kWritten - 1)));
    // Positions count from the first line ever written, not from the oldest kept. A start past the
    // end gives no lines and hands the same position back in next, unclamped.
    const struct {
      std::size_t since;
      std::size_t size;
      std::string first;
      std::size_t next;
    } cases[] = {
        {0, Log::kKeptLines, "line 10", kWritten},  // from lines no longer kept
        {10, Log::kKeptLines, "line 10", kWritten},
        {kWritten - 3, 3, "line " + std::to_string(kWritten - 3), kWritten},
        {kWritten, 0, "", kWritten},
        {kWritten + 5, 0, "", kWritten + 5},
    };
    for (const auto& c : cases) {
      std::size_t next = 0;
      const auto lines = log.Since(c.since, &next);
      ASSERT_EQ(lines.size(), c.size) << c.since;
      // front() and back() are undefined on an empty vector, so the two cases without lines skip
      // them.
      if (c.size > 0) {
        EXPECT_EQ(lines.front().text, c.first) << c.since;
        EXPECT_EQ(lines.back().text, "line " + std::to_string(kWritten - 1)) << c.since;
      }
      EXPECT_EQ(next, c.next) << c.since;
    }
  }
  std::ifstream in(dir / "game.log");
  std::size_t count = 0;
  // The count goes up after each pass, so inside the body it is the number the line must carry,
  // and after the loop it is the total.
  for (std::string line; std::getline(in, line); ++count) {
    ASSERT_EQ(line, "[info] line " + std::to_string(count));
  }
  EXPECT_EQ(count, kWritten);
  std::filesystem::remove_all(dir);
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LogFile, ALinkUnderTheLogsNameIsNeverWrittenThrough) {
  namespace fs = std::filesystem;
  const fs::path dir = MakeTempFolder("log-link");
  const fs::path outside = dir / "outside";
  fs::create_directories(dir / "data");
  // The second case matters because opening a dangling link with the create flag would make the
  // file it points to.
  const struct {
    const char* name;
    bool targetExists;
  } cases[] = {{"to a file", true}, {"to a file not yet there", false}};
  for (const auto& c : cases) {
    if (c.targetExists) std::ofstream(outside) << "keep\n";
    fs::create_symlink(outside, dir / "data" / "game.log");
    // Echo stays on here, since the refusal and the later line are both read from standard error.
    Log log;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(log.OpenFile(dir / "data" / "game.log")) << c.name;
    log.Info("a line for the log");
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find("[error] Cannot open " + (dir / "data" / "game.log").string() +
                              " for the log: it is a symbolic link"),
              std::string::npos)
        << c.name << ": " << stderrText;
    EXPECT_NE(stderrText.find("[info] a line for the log"), std::string::npos)
        << c.name << ": the game goes on, logging to standard error";
    EXPECT_EQ(fs::exists(outside), c.targetExists) << c.name;
    if (c.targetExists) {
      EXPECT_EQ(FileText(outside), "keep\n") << c.name;
    }
    // Removing a symbolic link takes away the link, not its target. Both names must be free before
    // the next round creates them again.
    fs::remove(dir / "data" / "game.log");
    fs::remove(outside);
  }
  fs::remove_all(dir);
}

// A FIFO under the log's name once held the game's start until something read it.
TEST(LogFile, AFifoUnderTheLogsNameIsNotWaitedOn) {
  namespace fs = std::filesystem;
  const fs::path dir = MakeTempFolder("log-fifo");
  ASSERT_EQ(::mkfifo((dir / "game.log").c_str(), 0600), 0);
  Log log;
  ::testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(log.OpenFile(dir / "game.log"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(stderrText.find("for the log: it is not a regular file"), std::string::npos)
      << stderrText;
  fs::remove_all(dir);
}

TEST(LogFile, TheLogIsAppendedToWithTheUsersDefaultPermissions) {
  namespace fs = std::filesystem;
  const fs::path dir = MakeTempFolder("log-mode");
  const fs::path path = dir / "game.log";
  // Each round has its own log on the same path, so the second open must append rather than
  // truncate.
  for (const char* line : {"first run", "second run"}) {
    Log log;
    log.SetEcho(false);
    // A umask of 027 turns the usual creation mode 0666 into 0640. It applies to the whole
    // process, so it is restored before the assertion, which may leave the test early.
    const mode_t old = ::umask(027);
    const bool opened = log.OpenFile(path);
    ::umask(old);
    ASSERT_TRUE(opened);
    log.Info(line);
  }
  EXPECT_EQ(FileText(path), "[info] first run\n[info] second run\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tdk::test
