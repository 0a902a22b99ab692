// Every scene of the build captured to a picture by the game itself, with no display: each
// picture shows something, and the six maps each look their own.

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "tests/support/headless_world.h"

namespace tdk {
namespace {

constexpr int kWidth = 180, kHeight = 320;
// The exit status of a capture that found no GL context at all.
constexpr int kNoContext = 3;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

std::optional<Picture> ReadPng(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Picture p{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) == 0) return std::nullopt;
  return p;
}

// Spread of the brightness over the picture.
double Variance(const Picture& p) {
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
  for (std::size_t i = 0; i < a.rgb.size(); ++i) total += std::abs(a.rgb[i] - b.rgb[i]);
  return total / static_cast<double>(a.rgb.size());
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the game to capture `scene` after `after` seconds into `file`; returns its exit status.
// In a sanitized build the game's leak check is off: Mesa's driver unloads itself with
// allocations outstanding. The renderer's own tests keep the check, in their process.
int Capture(const std::filesystem::path& dataDir, const std::string& scene, float after,
            const std::filesystem::path& file,
            const std::string& prefix = "SDL_VIDEODRIVER=offscreen") {
  const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + prefix + " " +
                              Quote(std::string(TDK_BINARY_DIR) + "/app/torqueduke") +
                              " --seed 7 --data-dir " + Quote(dataDir.string()) + " --screenshot " +
                              Quote(file.string()) + " --scene " + Quote(scene) + " --after " +
                              std::to_string(after) + " --size " + std::to_string(kWidth) + "x" +
                              std::to_string(kHeight) + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() : dir(test::MakeTempFolder("shots")) {}
  ~ScreenshotTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Skips the test when this machine cannot give the game a GL context at all.
  bool HaveContext() {
    const int status = Capture(dir / "probe", "Boot", 0.f, dir / "probe.png");
    if (status == kNoContext) return false;
    EXPECT_EQ(status, 0);
    return true;
  }
  std::filesystem::path dir;
};

TEST_F(ScreenshotTest, EveryScenePicturesSomethingAndTheMapsDiffer) {
  if (!HaveContext()) GTEST_SKIP() << "no OpenGL 3.3 context can be created here (offscreen SDL)";
  struct Shot {
    std::string scene;
    float after;
  };
  const std::vector<std::string> maps = {"ISTANBUL", "NEWYORK", "ALBERTA",
                                         "NUUK",     "SAHARA",  "SALVADOR"};
  std::vector<Shot> shots = {{"Boot", 1.f},   {"character", 1.f}, {"tutorial", 6.f}, {"MENU", 2.f},
                             {"GARAGE", 2.f}, {"Win", 2.f},       {"ARENA", 8.f}};
  for (const std::string& map : maps) {
    shots.push_back({map, 1.f});   // the countdown
    shots.push_back({map, 20.f});  // racing
  }
  std::vector<std::future<int>> runs;
  auto fileOf = [&](const Shot& s) {
    return dir / (s.scene + "-" + std::to_string(static_cast<int>(s.after)) + ".png");
  };
  for (const Shot& s : shots)
    runs.push_back(std::async(std::launch::async, [&, s] {
      return Capture(dir / ("data-" + s.scene + std::to_string(s.after)), s.scene, s.after,
                     fileOf(s));
    }));
  std::map<std::string, Picture> racing;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(shots[i].scene + " after " + std::to_string(shots[i].after) + " s");
    ASSERT_EQ(runs[i].get(), 0);
    const auto picture = ReadPng(fileOf(shots[i]));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, kWidth);
    EXPECT_EQ(picture->height, kHeight);
    EXPECT_GT(Variance(*picture), 60.0) << "a blank picture";
    if (shots[i].after > 10.f) racing.emplace(shots[i].scene, *picture);
  }
  for (std::size_t a = 0; a < maps.size(); ++a)
    for (std::size_t b = a + 1; b < maps.size(); ++b)
      EXPECT_GT(Difference(racing.at(maps[a]), racing.at(maps[b])), 6.0)
          << maps[a] << " looks like " << maps[b];
}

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
  };
  const Case cases[] = {
      {"an unknown scene", "NOWHERE", dir / "nowhere.png"},
      {"a folder that does not exist", "MENU", dir / "missing" / "menu.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Capture(dir / "data", c.scene, 0.f, c.file), 1);
    EXPECT_FALSE(std::filesystem::exists(c.file));
  }
}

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
