// The driver in the real window under Xvfb, acted on as a person would: synthetic clicks and
// key presses (xdotool) at the places the driver reports, the state read back after each.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/game_process.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;
using Clock = GameProcess::Clock;

// Software GL under Xvfb starts slowly on a loaded machine.
constexpr auto kAnswerTime = std::chrono::seconds(60);

class WindowDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && "
                    "command -v setxkbmap >/dev/null") != 0)
      GTEST_SKIP() << "xvfb-run, xdotool or setxkbmap is missing";
    dir_ = MakeTempFolder("window-driver");
    // The display xvfb-run chose, for xdotool to reach it. In a sanitized build the game's
    // leak check is off: the window's libraries (D-Bus, Mesa) leave allocations at exit.
    const fs::path display = dir_ / "display.txt";
    game_ = std::make_unique<GameProcess>(
        dir_, GameProcess::Command{{"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "sh", "-c",
                                    R"(echo "DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY" > "$0"; )"
                                    R"(ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" exec "$@")",
                                    display.string(), GameExecutable().string(), "--driver",
                                    "--data-dir", dir_.string(), "--seed", "1"}});
    ASSERT_TRUE(game_->Started());
    ASSERT_EQ(Ask({{"op", "hello"}})["ok"], true) << Errors();
    std::getline(std::ifstream(display), xEnvironment_);
    // A Turkish keyboard, so its letters are keys of their own: xdotool would otherwise map a
    // spare key for each and put it back before the window has read it.
    ASSERT_EQ(std::system((xEnvironment_ + " setxkbmap tr").c_str()), 0);
    window_ = Xdo("search --sync --name 'Torque Duke'");
    ASSERT_FALSE(window_.empty()) << "no window on " << xEnvironment_;
  }
  void TearDown() override {
    game_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  Json Ask(const Json& request) {
    return game_->Ask(request, Clock::now() + kAnswerTime).value_or(Json("no answer"));
  }
  std::string Errors() const {
    std::ifstream in(dir_ / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs xdotool on the game's display; its output, without the last newline.
  std::string Xdo(const std::string& arguments) {
    const std::string command = xEnvironment_ + " timeout 20 xdotool " + arguments;
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char chunk[256];
      while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) out += chunk;
      ::pclose(pipe);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // A click at the centre of the widget at `path`, in the window's own pixels (top-left).
  void Click(const std::string& path) {
    const Json place = Centre(path);
    const Json screen = Ask({{"op", "engine"}})["resolution"];
    ASSERT_TRUE(place.is_array() && screen.is_array()) << place.dump();
    const long x = std::lround(place[0].get<double>());
    const long y = screen[1].get<long>() - std::lround(place[1].get<double>());
    Xdo("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
        " click 1");
  }
  // The widget's centre on the screen (pixels, origin bottom-left): from the rect the driver
  // reports where it reports one, else from the layout the engine hit-tests with, the offsets
  // up to the canvas scaled as the canvas scales.
  Json Centre(const std::string& path) {
    if (const Json rect = Ask({{"op", "widget"}, {"path", path}})["rect"]; rect.is_array())
      return Json::array({rect[0].get<double>() + rect[2].get<double>() / 2,
                          rect[1].get<double>() + rect[3].get<double>() / 2});
    double x = 0, y = 0;
    std::string at = path;
    for (;;) {
      const Json offset = Ask({{"op", "get"},
                               {"target", {{"path", at}}},
                               {"component", "RectTransform"},
                               {"field", "anchoredPosition"}});
      if (offset["ok"] != true) break;  // the canvas
      x += offset["value"][0].get<double>();
      y += offset["value"][1].get<double>();
      at = at.substr(0, at.rfind('/'));
    }
    auto canvas = [&](const char* field) {
      return Ask({{"op", "get"},
                  {"target", {{"path", at}}},
                  {"component", "Canvas"},
                  {"field", field}})["value"];
    };
    const Json reference = canvas("referenceResolution");
    const double match = canvas("matchWidthOrHeight").get<double>();
    const Json screen = Ask({{"op", "engine"}})["resolution"];
    const double w = std::log2(screen[0].get<double>() / reference[0].get<double>());
    const double h = std::log2(screen[1].get<double>() / reference[1].get<double>());
    const double scale = std::exp2(w + (h - w) * match);
    return Json::array(
        {screen[0].get<double>() / 2 + x * scale, screen[1].get<double>() / 2 + y * scale});
  }
  // Lets the window run until the widget's state passes `holds`, 5 s at most; that state.
  Json WidgetWhen(const std::string& path, const std::function<bool(const Json&)>& holds) {
    Json state;
    for (int i = 0; i < 50; ++i) {
      state = Ask({{"op", "widget"}, {"path", path}});
      if (holds(state)) break;
      Ask({{"op", "wait"}, {"seconds", 0.1}});
    }
    return state;
  }

  fs::path dir_;
  std::unique_ptr<GameProcess> game_;
  std::string xEnvironment_;
  std::string window_;
};

TEST_F(WindowDriver, AClickAndTypedKeysNameTheDriverAndContinueStartsTheTutorial) {
  ASSERT_EQ(Ask({{"op", "load"}, {"scene", "Boot"}})["ok"], true);
  ASSERT_EQ(Ask({{"op", "until"}, {"scene", "character"}, {"seconds", 20}})["ok"], true);
  ASSERT_EQ(Ask({{"op", "step"}, {"frames", 2}})["ok"], true);

  Click("Canvas/Name");
  EXPECT_EQ(
      WidgetWhen("Canvas/Name", [](const Json& s) { return s["editing"] == true; })["editing"],
      true);
  Xdo("type --delay 40 'Duke ğşıİ'");
  EXPECT_EQ(
      WidgetWhen("Canvas/Name", [](const Json& s) { return s["text"] == "Duke ğşıİ"; })["text"],
      "Duke ğşıİ");
  Xdo("key BackSpace");
  EXPECT_EQ(
      WidgetWhen("Canvas/Name", [](const Json& s) { return s["text"] == "Duke ğşı"; })["text"],
      "Duke ğşı")
      << "one letter of two bytes goes";
  Xdo("key Return");
  const Json ended = WidgetWhen("Canvas/Name", [](const Json& s) { return s["editing"] == false; });
  EXPECT_EQ(ended["editing"], false);
  EXPECT_EQ(ended["text"], "Duke ğşı");

  const fs::path picture = dir_ / "character.png";
  const Json shot = Ask({{"op", "screenshot"}, {"file", picture.string()}});
  ASSERT_EQ(shot["ok"], true) << shot.dump();
  std::ifstream png(picture, std::ios::binary);
  std::string head(24, '\0');
  png.read(head.data(), 24);
  ASSERT_EQ(head.substr(1, 3), "PNG");
  auto big = [&](int at) {
    return (static_cast<unsigned char>(head[at]) << 24) |
           (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) |
           static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(big(16), 450u);  // the window's size
  EXPECT_EQ(big(20), 800u);
  EXPECT_EQ(shot["resolution"], Json::array({450, 800}));

  Click("Canvas/Continue");
  EXPECT_EQ(Ask({{"op", "until"}, {"scene", "tutorial"}, {"seconds", 10}})["ok"], true);
  EXPECT_EQ(Ask({{"op", "store.get"}, {"key", "name"}, {"type", "text"}})["value"], "Duke ğşı");
  EXPECT_EQ(Ask({{"op", "quit"}})["ok"], true);
  EXPECT_EQ(game_->Finish(), 0) << Errors();
}

TEST_F(WindowDriver, WaitRunsInRealTimeAndTheEndOfInputClosesTheWindow) {
  const Json before = Ask({{"op", "scene"}});
  const Json stepped = Ask({{"op", "step"}, {"frames", 3}});
  EXPECT_GE(stepped["frame"].get<int>(), before["frame"].get<int>() + 3);
  const auto start = Clock::now();
  const Json waited = Ask({{"op", "wait"}, {"seconds", 0.5}});
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_GE(waited["time"].get<double>() - stepped["time"].get<double>(), 0.5);
  EXPECT_GT(waited["frame"].get<int>(), stepped["frame"].get<int>() + 5)
      << "the window's frames, not one long one";
  EXPECT_EQ(game_->Finish(), 0) << Errors();
}

}  // namespace
}  // namespace tdk::test
