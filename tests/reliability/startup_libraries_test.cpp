// A headless game starts without the window's module and libraries (SDL, OpenGL, sound) and
// without libcurl, which comes in with the first live request; without its module the window
// game says why it cannot open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/reliability/fault_server.h"
#include "tests/support/game_process.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

using Clock = GameProcess::Clock;

// Runs the game as a separate process and checks what it loads. The first test reads the process's
// memory maps twice: once after the game answers its first request, and again after the menu's
// internet probe has reached a local server. Between the two it steps frames, since the probe goes
// out only while the game runs. The second test starts a lone copy of the executable through the
// shell and checks its exit code, its error text and that no picture was written.
std::string MappedFiles(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::ostringstream text;
  text << maps.rdbuf();
  return text.str();
}

// A plain substring search, so "libGL" also matches a longer file name that begins with it, and a
// version suffix does not matter.
bool Maps(const std::string& maps, const char* library) {
  return maps.find(library) != std::string::npos;
}

TEST(StartupLibraries, AHeadlessGameMapsLibcurlOnlyOnceItGoesOnlineAndNeverTheWindowOnes) {
  FaultServer server(0);
  const auto dir = MakeTempFolder("startup-libraries");
  GameProcess game(dir, {"--set", "url=" + server.Url("/ok")});
  ASSERT_TRUE(game.Started());
  // One deadline covers the whole conversation, so a slow start leaves less time for the probe.
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  ASSERT_TRUE(game.Ask({{"op", "hello"}}, deadline));

  const std::string atStart = MappedFiles(game.Pid());
  // If the maps could not be read the text would be empty and every "not mapped" check below would
  // pass, so a library that must be there is looked for first.
  ASSERT_TRUE(Maps(atStart, "libBulletDynamics")) << "the maps cannot be read";
  for (const char* library :
       {"torqueduke-window", "libcurl", "libSDL2", "libGL", "libOpenGL", "libasound"}) {
    EXPECT_FALSE(Maps(atStart, library)) << library;
  }

  // The menu probes the internet at the address of "url".
  ASSERT_TRUE(game.Ask({{"op", "load"}, {"scene", "MENU"}}, deadline));
  while (server.Hits() == 0 && Clock::now() < deadline) {
    ASSERT_TRUE(game.Ask({{"op", "step"}, {"frames", 10}}, deadline));
  }
  // The loop also ends at the deadline, so this tells a probe that arrived from a timeout.
  EXPECT_GT(server.Hits(), 0);
  const std::string online = MappedFiles(game.Pid());
  EXPECT_TRUE(Maps(online, "libcurl"));
  EXPECT_FALSE(Maps(online, "torqueduke-window"));
  EXPECT_EQ(game.Finish(), 0);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(StartupLibraries, WithoutItsModuleTheGameSaysWhyNoWindowOpensAndExits1) {
  const auto dir = MakeTempFolder("no-window-module");
  const auto game = dir / "torqueduke";  // alone, with no module beside it
  std::filesystem::copy_file(GameExecutable(), game);
  auto quote = [](const std::filesystem::path& p) { return "'" + p.string() + "'"; };
  const std::string command = quote(game) + " --data-dir " + quote(dir / "data") +
                              " --screenshot " + quote(dir / "shot.png") + " 2> " +
                              quote(dir / "stderr.txt");
  const int status = std::system(command.c_str());
  // std::system returns a wait status, and WEXITSTATUS means something only after a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream errors(dir / "stderr.txt");
  const std::string text((std::istreambuf_iterator<char>(errors)), {});
  EXPECT_NE(text.find("Window: the window module cannot be loaded"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tdk::test
