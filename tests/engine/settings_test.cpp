// Settings that name an address take only http and https addresses.

#include "platform/engine/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/engine/data_folder.h"
#include "platform/engine/log.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

// Each row lays an optional override over the file's value, then checks the address. A refused
// override gives way to the file's "page". Where the file's own value is refused too, as with
// "broken", nothing is left. A name set nowhere, "missing", passes the check with no value and no
// log line.
TEST(SettingsAddress, OnlyWebAddressesStandOthersFallBackToTheFileWithALogLine) {
  const auto dir = MakeTempFolder("settings");
  std::ofstream(dir / "settings.json")
      << R"({"page": "https://example.org/p", "broken": "file:///etc/passwd", "count": 3})";
  const struct {
    const char* name;
    std::optional<std::string> override;
    std::optional<std::string> after;
    bool refused;
  } cases[] = {
      {"page", std::nullopt, "https://example.org/p", false},
      {"page", "http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x", false},
      {"page", "HTTPS://EXAMPLE.ORG/", "HTTPS://EXAMPLE.ORG/", false},
      {"page", "javascript:alert(1)", "https://example.org/p", true},
      {"page", "--help", "https://example.org/p", true},
      {"page", "file:///etc/passwd", "https://example.org/p", true},
      {"page", "http://a/\nb", "https://example.org/p", true},
      {"page", "", "https://example.org/p", true},
      {"broken", std::nullopt, std::nullopt, true},
      {"broken", "ftp://example.org/", std::nullopt, true},
      {"count", std::nullopt, std::nullopt, true},
      {"missing", std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.override.value_or("(file)"));
    Log log;
    log.SetEcho(false);
    // Loaded afresh for each row, so an override or a refusal in one row cannot reach the next.
    Settings settings = Settings::Load(dir / "settings.json", log);
    if (c.override) settings.Set(c.name, *c.override);
    // Runs before Get because the expected value is the one left after the check: with "--help"
    // over "page", that is the file's address.
    EXPECT_EQ(settings.RequireAddress(c.name, log), !c.refused);
    EXPECT_EQ(settings.Get(c.name), c.after);
    EXPECT_EQ(log.Contains(std::string("Setting ") + c.name + " is not an http or https address"),
              c.refused);
    // Empty overrides are skipped, since a search for empty text would match any line.
    if (c.override && !c.override->empty()) {
      EXPECT_FALSE(log.Contains(*c.override)) << "the refused value is not logged";
    }
  }
  std::filesystem::remove_all(dir);
}

// Pointed at the zero device, the settings reader once grew to 8 GB.
TEST(SettingsFile, OnlyARegularFileWithinTheCapIsReadAndTheDefaultsStandOtherwise) {
  const auto dir = MakeTempFolder("settings-file");
  std::ofstream(dir / "settings.json") << R"({"leaderboard": "board"})";
  // Paired with zero.json below: a link is judged by its target, so this one is read and the one
  // to a device is not.
  std::filesystem::create_symlink(dir / "settings.json", dir / "linked.json");
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  // Opening a fifo for reading normally waits for a writer, and none comes here, so the kind of
  // file has to be checked before a blocking open.
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  {
    // The inner block closes the stream, so the file has its full size before any row loads it.
    std::ofstream big(dir / "big.json", std::ios::binary);
    // Seeking to the cap and writing one byte gives a file one byte too long, 16777216 + 1 =
    // 16777217, without writing the rest.
    big.seekp(static_cast<std::streamoff>(DataFolder::kMaxReadBytes));
    big.put('}');
  }
  const struct {
    std::filesystem::path file;
    std::optional<std::string> leaderboard;
    // An empty string means that nothing at all may be logged.
    const char* logged;
  } cases[] = {
      {dir / "settings.json", "board", ""},
      {dir / "linked.json", "board", ""},
      {"/dev/zero", std::nullopt, "/dev/zero is not a regular file; not read"},
      {dir / "zero.json", std::nullopt, "zero.json is not a regular file; not read"},
      {dir / "fifo.json", std::nullopt, "fifo.json is not a regular file; not read"},
      {dir / "big.json", std::nullopt, "big.json holds 16777217 bytes, more than any file"},
      {dir / "missing.json", std::nullopt, "No settings file at"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    Log log;
    log.SetEcho(false);
    const auto start = std::chrono::steady_clock::now();
    const Settings settings = Settings::Load(c.file, log);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(settings.Get("leaderboard"), c.leaderboard);
    EXPECT_TRUE(*c.logged == '\0' ? log.Count() == 0 : log.Contains(c.logged));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tdk::test
