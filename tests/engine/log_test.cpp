// The log's text outputs carry one line per call, whatever the text holds.

#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

TEST(LogLine, ControlCharactersBecomeEscapes) {
  const struct {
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
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[info] Received a new message from: x\\n[error] player store: forged");
  EXPECT_EQ(lines[1], "[info] next");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tdk::test
