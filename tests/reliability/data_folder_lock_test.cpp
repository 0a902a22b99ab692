// One game per data folder: while one runs, a second one on the same folder, in any mode,
// says so in one line and leaves with its own status, touching nothing; the folder is free
// again once the first has ended, however it ended.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "tests/support/game_process.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;
using Clock = GameProcess::Clock;

struct Ended {
  int status = -1;  // exit status; -1 when it had to be killed
  std::string errors;
};

// Runs the game with `args` and no input, for at most 30 seconds.
Ended RunGame(const std::vector<std::string>& args, const fs::path& errors) {
  std::vector<std::string> all = {GameExecutable().string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDWR);
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(none, 0);
    ::dup2(none, 1);
    ::dup2(err, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Ended ended;
  int status = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (status != -1 && WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  std::ifstream in(errors);
  ended.errors.assign(std::istreambuf_iterator<char>(in), {});
  return ended;
}

// Every file of the folder with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, long long>> Listing(const fs::path& dir) {
  std::map<std::string, std::pair<std::uintmax_t, long long>> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    struct stat st {};
    ::stat(entry.path().c_str(), &st);
    files[entry.path().filename().string()] = {
        static_cast<std::uintmax_t>(st.st_size),
        static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
  }
  return files;
}

TEST(DataFolderLock, ASecondGameOnTheFolderLeavesAtOnceInEveryModeAndTouchesNothing) {
  const fs::path dir = MakeTempFolder("lock");
  const fs::path elsewhere = MakeTempFolder("lock-elsewhere");
  const fs::path errors = elsewhere / "stderr.txt";
  const fs::path shot = elsewhere / "shot.png";
  GameProcess first(dir);
  ASSERT_TRUE(first.Started());
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  ASSERT_TRUE(
      first.Ask({{"op", "store.set"}, {"key", "dollar"}, {"type", "int"}, {"value", 7}}, deadline));
  const auto before = Listing(dir);
  EXPECT_TRUE(before.count("torqueduke.lock"));

  const std::string folder = dir.string();
  const std::vector<std::vector<std::string>> modes = {
      {"--data-dir", folder},
      {"--headless", "--data-dir", folder},
      {"--headless", "--driver", "--data-dir", folder},
      {"--headless", "--autoplay", "1", "--data-dir", folder},
      {"--headless", "--race", "nuuk", "--stage", "1", "--data-dir", folder},
      {"--screenshot", shot.string(), "--data-dir", folder},
  };
  for (const auto& args : modes) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Ended second = RunGame(args, errors);
    EXPECT_EQ(second.status, kFolderInUseStatus);
    EXPECT_EQ(second.errors,
              "torqueduke: the data folder " + folder + " is in use by another game\n");
  }
  EXPECT_EQ(Listing(dir), before) << "the refused games wrote nothing";
  EXPECT_FALSE(fs::exists(shot));

  // The folder is free once the first game ends, and again after a kill.
  EXPECT_EQ(first.Finish(), 0);
  {
    GameProcess next(dir);
    const auto answer = next.Ask({{"op", "store.get"}, {"key", "dollar"}, {"type", "int"}},
                                 Clock::now() + std::chrono::seconds(60));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["value"], 7);
    next.Kill();
  }
  GameProcess afterKill(dir);
  EXPECT_TRUE(afterKill.Ask({{"op", "hello"}}, Clock::now() + std::chrono::seconds(60)));
  EXPECT_EQ(afterKill.Finish(), 0);
  fs::remove_all(dir);
  fs::remove_all(elsewhere);
}

}  // namespace
}  // namespace tdk::test
