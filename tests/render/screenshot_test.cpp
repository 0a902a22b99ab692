// Every scene of the build captured to a picture by the game itself, with no display: each
// picture shows something, and the six maps each look their own.

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "tests/support/headless_world.h"

namespace tdk {
namespace {

// Runs the game binary through the shell, has it write a PNG of a scene, then reads the file back
// and judges the pixels against thresholds. Capture builds and runs the command, ReadPng decodes
// the result, Variance, ExtremesOf and Difference reduce it to numbers, and DrawnIn takes car
// counts from the log on the game's stderr. The fixture owns a temporary folder that holds the
// data folders, pictures and logs, and removes it at the end. The tests on the offscreen driver
// call HaveContext first, so a machine without GL skips them.
constexpr int kWidth = 180, kHeight = 320;
// The exit status of a capture that found no GL context at all.
constexpr int kNoContext = 3;

// Three bytes a pixel, rows packed without padding, so a 180 x 320 picture holds 172800 bytes.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

std::optional<Picture> ReadPng(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return std::nullopt;
  // Set only after the header is read, because reading it fills in the file's own format. The size
  // computed below depends on this choice.
  image.format = PNG_FORMAT_RGB;
  Picture p{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) == 0) return std::nullopt;
  return p;
}

// Spread of the brightness over the picture.
double Variance(const Picture& p) {
  // Mean of the squares less the square of the mean, on brightness from 0 to 255. A flat picture
  // gives about 0; one half black and half white gives 32512.5 - 16256.25 = 16256.25. The tests'
  // limit of 60 is a standard deviation of about 7.7.
  double sum = 0, squares = 0;
  const std::size_t n = p.rgb.size() / 3;
  for (std::size_t i = 0; i < n; ++i) {
    const double y = 0.3 * p.rgb[3 * i] + 0.59 * p.rgb[3 * i + 1] + 0.11 * p.rgb[3 * i + 2];
    sum += y;
    squares += y * y;
  }
  const double mean = sum / static_cast<double>(n);
  return squares / static_cast<double>(n) - mean * mean;
}

// Mean difference per channel between two pictures of one size, 0 to 255.
double Difference(const Picture& a, const Picture& b) {
  double total = 0;
  // The bytes are promoted to int, so a negative difference does not wrap. The loop follows the
  // size of `a`, so `b` must hold at least as many bytes.
  for (std::size_t i = 0; i < a.rgb.size(); ++i) total += std::abs(a.rgb[i] - b.rgb[i]);
  return total / static_cast<double>(a.rgb.size());
}

// Single quotes keep the shell from touching spaces, double quotes and line breaks, as in the JSON
// lines of OnStage. The text itself must hold no single quote, which would end the quoting.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Shares of the picture near black and near white.
struct Extremes {
  double black = 0, white = 0;
};
Extremes ExtremesOf(const Picture& p) {
  Extremes e;
  const std::size_t n = p.rgb.size() / 3;
  for (std::size_t i = 0; i < n; ++i) {
    const double y = 0.3 * p.rgb[3 * i] + 0.59 * p.rgb[3 * i + 1] + 0.11 * p.rgb[3 * i + 2];
    e.black += y < 14.0;
    e.white += y > 245.0;
  }
  // Counts become shares: of the 57600 pixels in a 180 x 320 picture, the tests' limit of 0.08 is
  // 4608.
  e.black /= static_cast<double>(n);
  e.white /= static_cast<double>(n);
  return e;
}

// What the world pass drew in the captured frame, as the game logs it.
struct Drawn {
  // -1 means the log had no such line. That fails even a shot that asks for 0 cars in view, so
  // each shot of the scene test needs the line.
  int cars = -1, inView = -1;
  bool player = false;
};
Drawn DrawnIn(const std::filesystem::path& log) {
  std::ifstream in(log);
  Drawn d;
  for (std::string line; std::getline(in, line);) {
    const auto at = line.find("Screenshot: drew ");
    if (at == std::string::npos) continue;
    // Each matching line overwrites the values before it, so the last one in the log counts.
    std::sscanf(line.c_str() + at, "Screenshot: drew %d cars (%d in view", &d.cars, &d.inView);
    d.player = line.find("the player's among them") != std::string::npos;
  }
  return d;
}

// Puts the career on stage 1 of map `map` in the data folder, as a player who got there.
void OnStage(const std::filesystem::path& dataDir, int map) {
  std::filesystem::create_directories(dataDir);
  const std::string lines =
      "{\"op\":\"store.set\",\"key\":\"stage\",\"type\":\"int\",\"value\":1}\n"
      "{\"op\":\"store.set\",\"key\":\"currentmap\",\"type\":\"int\",\"value\":" +
      std::to_string(map) + "}\n";
  // The records go to a headless run on the same data folder that the later capture is given.
  // `printf '%s'` passes them on unchanged, whatever percent signs or backslashes they hold.
  const std::string command =
      "printf '%s' " + Quote(lines) + " | ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " +
      Quote(std::string(TDK_BINARY_DIR) + "/app/torqueduke") + " --headless --driver --data-dir " +
      Quote(dataDir.string()) + " >/dev/null 2>&1";
  // A failure is recorded but returns from this helper only; the caller still goes on to its
  // capture.
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// Runs the game to capture `scene` after `after` seconds and `presses` into `file`; returns its
// exit status. In a sanitized build the game's leak check is off: Mesa's driver unloads itself
// with allocations outstanding. The renderer's own tests keep the check, in their process.
int Capture(const std::filesystem::path& dataDir, const std::string& scene, float after,
            const std::filesystem::path& file,
            const std::string& prefix = "SDL_VIDEODRIVER=offscreen",
            const std::vector<std::string>& presses = {}, const std::filesystem::path& log = {}) {
  // The variables stand before `prefix`, so the prefix may add another variable or end in a
  // wrapper command that takes the game as its argument, as the Xvfb test does. The leak option is
  // appended to keep what the environment already set.
  std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + prefix + " " +
                        Quote(std::string(TDK_BINARY_DIR) + "/app/torqueduke") +
                        " --seed 7 --data-dir " + Quote(dataDir.string()) + " --screenshot " +
                        Quote(file.string()) + " --scene " + Quote(scene) + " --after " +
                        std::to_string(after) + " --size " + std::to_string(kWidth) + "x" +
                        std::to_string(kHeight);
  // Presses are passed in the order given; a panel has to be opened before a button on it is
  // named.
  for (const std::string& name : presses) command += " --press " + Quote(name);
  command += " 2>" + (log.empty() ? std::string("/dev/null") : Quote(log.string()));
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code. Death by a signal comes out as -1, or as
  // 128 plus the signal if the shell reports it, so it is never mistaken for 0 or kNoContext.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() : dir(test::MakeTempFolder("shots")) {}
  ~ScreenshotTest() override {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Skips the test when this machine cannot give the game a GL context at all.
  bool HaveContext() {
    const int status = Capture(dir / "probe", "Boot", 0.f, dir / "probe.png");
    // Only this status skips. Any other failure of the probe is recorded and the test goes on, so
    // a crash cannot pass for a missing context.
    if (status == kNoContext) return false;
    EXPECT_EQ(status, 0);
    return true;
  }
  std::filesystem::path dir;
};

TEST_F(ScreenshotTest, EveryScenePicturesWhatItMustAndTheMapsDiffer) {
  if (!HaveContext()) GTEST_SKIP() << "no OpenGL 3.3 context can be created here (offscreen SDL)";
  // What a shot must show: cars in view at least, the player's car among them.
  struct Shot {
    std::string scene;
    float after;
    int map = -1;  // a race on stage 1 of this map
    int carsInView = 0;
    bool player = false;
  };
  const std::vector<std::string> maps = {"ISTANBUL", "NEWYORK", "ALBERTA",
                                         "NUUK",     "SAHARA",  "SALVADOR"};
  std::vector<Shot> shots = {
      {"Boot", 1.f},          {"character", 1.f},  {"tutorial", 6.f},          {"MENU", 2.f, -1, 1},
      {"GARAGE", 2.f, -1, 1}, {"Win", 2.f, -1, 1}, {"ARENA", 8.f, -1, 1, true}};
  for (int m = 0; m < static_cast<int>(maps.size()); ++m) {
    const std::string& map = maps[static_cast<std::size_t>(m)];
    shots.push_back({map, 6.f, m, 3});         // the countdown: the rivals on the grid
    shots.push_back({map, 30.f, m, 1, true});  // racing behind the player's car
  }
  // Names such as ISTANBUL-6 and ISTANBUL-30 keep two runs of one map in separate folders and
  // files while they run at the same time.
  auto nameOf = [&](const Shot& s) {
    return s.scene + "-" + std::to_string(static_cast<int>(s.after));
  };
  // A future from std::async waits for its run when destroyed. If an assertion below leaves the
  // test early, the remaining games still finish before the fixture deletes their folder.
  std::vector<std::future<int>> runs;
  for (const Shot& s : shots)
    runs.push_back(std::async(std::launch::async, [&, s] {
      const std::filesystem::path data = dir / ("data-" + nameOf(s));
      if (s.map >= 0) OnStage(data, s.map);
      return Capture(data, s.scene, s.after, dir / (nameOf(s) + ".png"),
                     "SDL_VIDEODRIVER=offscreen", {}, dir / (nameOf(s) + ".log"));
    }));
  std::map<std::string, Picture> racing;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const Shot& s = shots[i];
    SCOPED_TRACE(s.scene + " after " + std::to_string(s.after) + " s");
    ASSERT_EQ(runs[i].get(), 0);
    const auto picture = ReadPng(dir / (nameOf(s) + ".png"));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, kWidth);
    EXPECT_EQ(picture->height, kHeight);
    EXPECT_GT(Variance(*picture), 60.0) << "a blank picture";
    // No scene holds a large black slab or a white-out on purpose.
    const Extremes extremes = ExtremesOf(*picture);
    EXPECT_LT(extremes.black, 0.08) << "near black";
    EXPECT_LT(extremes.white, 0.08) << "near white";
    const Drawn drawn = DrawnIn(dir / (nameOf(s) + ".log"));
    EXPECT_GE(drawn.inView, s.carsInView) << "cars in view";
    // Reads as "if the shot requires the player, the player was drawn"; other shots accept either.
    EXPECT_TRUE(drawn.player || !s.player) << "the player's car in view";
    // Keeps just the 30-second race pictures, one for each map. The countdown shots at 6 seconds
    // and the arena, whose map is -1, are left out.
    if (s.after > 10.f && s.map >= 0) racing.emplace(s.scene, *picture);
  }
  // Compares each pair once: 15 pairs for six maps.
  for (std::size_t a = 0; a < maps.size(); ++a)
    for (std::size_t b = a + 1; b < maps.size(); ++b)
      EXPECT_GT(Difference(racing.at(maps[a]), racing.at(maps[b])), 6.0)
          << maps[a] << " looks like " << maps[b];
}

TEST_F(ScreenshotTest, TheMenuPicturesEachOfItsPanelsAndEachLooksItsOwn) {
  if (!HaveContext()) GTEST_SKIP() << "no OpenGL 3.3 context can be created here (offscreen SDL)";
  using Presses = std::vector<std::string>;
  // The first day's greeting and gift stand over the menu until closed.
  const Presses gift = {"Canvas/FirstLoginPanel/Close", "Canvas/FuelRewardPanel/Close"};
  // The closing presses come first, since the greeting and gift cover the buttons that `more`
  // names.
  auto after = [&](const Presses& more) {
    Presses all = gift;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const struct {
    std::string panel;
    Presses presses;
  } shots[] = {
      {"the day's gift", {}},
      {"home", gift},
      {"map choice", after({"Canvas/Home/Race"})},
      {"stages", after({"Canvas/Home/Race", "menu.ContinueStage"})},
      {"level too low",
       after({"Canvas/Home/Race", "Canvas/MapPanel/Girdi0", "menu.ContinueStage"})},
      {"settings", after({"Canvas/Home/Settings"})},
      {"sound", after({"Canvas/Home/Settings", "Canvas/Settings/Sound"})},
      {"rating", after({"Canvas/Home/Settings", "Canvas/Settings/RateUs"})},
      {"profile", after({"Canvas/Home/Profile"})},
      {"social", after({"Canvas/Home/Profile", "Canvas/Profile/Social"})},
      {"milestones", after({"Canvas/Milestones/Open"})},
      {"prize wheel", after({"Canvas/WheelButton"})},
      {"advert for dollars", after({"Canvas/WatchButton"})},
  };
  std::vector<std::future<int>> runs;
  for (std::size_t i = 0; i < std::size(shots); ++i)
    runs.push_back(std::async(std::launch::async, [&, i] {
      const std::string n = std::to_string(i);
      // A separate data folder makes each run a first day, so the same closing presses fit them
      // all.
      return Capture(dir / ("data-" + n), "MENU", 2.f, dir / ("panel-" + n + ".png"),
                     "SDL_VIDEODRIVER=offscreen", shots[i].presses);
    }));
  std::vector<Picture> pictures;
  for (std::size_t i = 0; i < std::size(shots); ++i) {
    SCOPED_TRACE(shots[i].panel);
    ASSERT_EQ(runs[i].get(), 0);
    const auto picture = ReadPng(dir / ("panel-" + std::to_string(i) + ".png"));
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(Variance(*picture), 60.0) << "a blank picture";
    const Extremes extremes = ExtremesOf(*picture);
    EXPECT_LT(extremes.black, 0.08) << "near black";
    EXPECT_LT(extremes.white, 0.08) << "near white";
    pictures.push_back(*picture);
  }
  // Pictures and shots share their index, because a failed capture ends the test above. Thirteen
  // panels make 78 pairs.
  for (std::size_t a = 0; a < pictures.size(); ++a)
    for (std::size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_GT(Difference(pictures[a], pictures[b]), 2.0)
          << shots[a].panel << " looks like " << shots[b].panel;
}

// Separate data folders keep the second run from starting with what the first one saved. With the
// fixed seed, the decoded pixels must then match exactly.
TEST_F(ScreenshotTest, TheSameRunCapturesTheSamePicture) {
  if (!HaveContext()) GTEST_SKIP() << "no OpenGL 3.3 context can be created here (offscreen SDL)";
  ASSERT_EQ(Capture(dir / "a", "ALBERTA", 5.f, dir / "a.png"), 0);
  ASSERT_EQ(Capture(dir / "b", "ALBERTA", 5.f, dir / "b.png"), 0);
  EXPECT_EQ(Difference(*ReadPng(dir / "a.png"), *ReadPng(dir / "b.png")), 0.0);
}

TEST_F(ScreenshotTest, FailuresWriteNoPicture) {
  if (!HaveContext()) GTEST_SKIP() << "no OpenGL 3.3 context can be created here (offscreen SDL)";
  struct Case {
    const char* what;
    std::string scene;
    std::filesystem::path file;
    std::vector<std::string> presses;
  };
  const Case cases[] = {
      {"an unknown scene", "NOWHERE", dir / "nowhere.png", {}},
      {"a folder that does not exist", "MENU", dir / "missing" / "menu.png", {}},
      {"a button that is not there", "MENU", dir / "nobutton.png", {"Canvas/Home/Nothing"}},
      {"a button on a hidden panel", "MENU", dir / "hidden.png", {"Canvas/MapPanel/Continue"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The status must be exactly 1, so neither a crash nor a missing context counts as a proper
    // refusal.
    EXPECT_EQ(Capture(dir / "data", c.scene, 0.f, c.file, "SDL_VIDEODRIVER=offscreen", c.presses),
              1);
    EXPECT_FALSE(std::filesystem::exists(c.file));
  }
}

// Does not call HaveContext, which probes the offscreen driver; here the capture's own status
// tells whether X11 gave a context.
TEST_F(ScreenshotTest, CapturesUnderXvfb) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const int status =
      Capture(dir / "x", "SAHARA", 3.f, dir / "x.png", "SDL_VIDEODRIVER=x11 xvfb-run -a");
  if (status == kNoContext) GTEST_SKIP() << "no OpenGL 3.3 context under Xvfb";
  ASSERT_EQ(status, 0);
  EXPECT_GT(Variance(*ReadPng(dir / "x.png")), 60.0);
}

}  // namespace
}  // namespace tdk
