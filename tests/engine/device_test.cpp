// The desktop opener: the address reaches the opener as one argument, no shell reads it, only
// web addresses go, and an opener that has ended does not stay behind as a zombie.

#include "platform/engine/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

// Children of this process that have ended and not been reaped.
int Zombies() {
  int count = 0;
  const std::string me = std::to_string(::getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command may hold spaces, so read after the last ")".
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (state == "Z" && ppid == me) ++count;
  }
  return count;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

template <class Pred>
bool Within(std::chrono::milliseconds limit, Pred done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class Opener : public ::testing::Test {
 protected:
  Opener() {
    // A stand-in opener that records how many arguments it got and the first one.
    std::ofstream(dir / "xdg-open")
        << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" + (dir / "calls").string() + "\"\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path != nullptr ? path : "";
    ::setenv("PATH", dir.c_str(), 1);
  }
  ~Opener() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir);
  }

  fs::path dir = MakeTempFolder("opener");

 private:
  std::string oldPath_;
};

TEST_F(Opener, TheAddressIsOneArgumentThatNoShellReads) {
  const std::string urls[] = {
      "https://example.org/a b?c=1;touch pwned",
      "http://example.org/$(touch pwned)`touch pwned`'\"|&",
  };
  for (const std::string& url : urls) EXPECT_TRUE(LaunchDesktopOpener(url));
  ASSERT_TRUE(Within(std::chrono::seconds(5), [&] { return Lines(dir / "calls").size() == 2; }));
  // The two openers run side by side, so either may write first.
  auto calls = Lines(dir / "calls");
  std::sort(calls.begin(), calls.end());
  std::vector<std::string> expected{"1|" + urls[0], "1|" + urls[1]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(Opener, OnlyWebAddressesAreOpened) {
  for (const char* url : {"--help", "-x https://example.org", "file:///etc/passwd",
                          "javascript:alert(1)", "https://example.org/\n--x", ""}) {
    EXPECT_FALSE(LaunchDesktopOpener(url)) << url;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(Lines(dir / "calls").empty());
}

TEST_F(Opener, EndedOpenersAreReapedSoNoZombiesPileUp) {
  for (int i = 1; i <= 6; ++i) {
    ASSERT_TRUE(LaunchDesktopOpener("https://example.org/" + std::to_string(i)));
    ASSERT_TRUE(Within(std::chrono::seconds(5),
                       [&] {
                         return Lines(dir / "calls").size() == static_cast<std::size_t>(i) &&
                                Zombies() >= 1;
                       }))
        << "opener " << i << " did not run and end";
    EXPECT_EQ(Zombies(), 1) << "only the opener that ended since the last launch waits";
  }
}

}  // namespace
}  // namespace tdk::test
