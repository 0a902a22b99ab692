// The driver in the real window under Xvfb, acted on as a person would: synthetic clicks and
// key presses (xdotool) at the places the driver reports, the state read back after each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;
using Clock = GameProcess::Clock;

// Software GL under Xvfb starts slowly on a loaded machine.
constexpr auto kAnswerTime = std::chrono::seconds(60);
// Steering goes on past this sine of the angle between the car's heading and its aim.
constexpr double kSteerDeadBand = 0.08;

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
  // A click at the centre of the widget at `path`, in the window's own pixels (top-left),
  // once the driver says a tap there reaches it (the widget or a child of it).
  void Click(const std::string& path) {
    const Json rect = Ask({{"op", "widget"}, {"path", path}})["rect"];
    const Json screen = Ask({{"op", "engine"}})["resolution"];
    ASSERT_TRUE(rect.is_array() && screen.is_array()) << path << " has no place on the screen";
    const double x = rect[0].get<double>() + rect[2].get<double>() / 2;
    const double y = rect[1].get<double>() + rect[3].get<double>() / 2;
    const Json met = Ask({{"op", "hit"}, {"x", x}, {"y", y}})["path"];
    const std::string top = met.is_string() ? met.get<std::string>() : "nothing";
    ASSERT_TRUE(top == path || top.starts_with(path + "/"))
        << "a tap at the centre of " << path << " meets " << top;
    Xdo("mousemove --window " + window_ + " " + std::to_string(std::lround(x)) + " " +
        std::to_string(screen[1].get<long>() - std::lround(y)) + " click 1");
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

  // Holds a key down or lets it go, on the window as the keyboard would.
  void Key(const std::string& key, bool down) {
    Xdo(std::string(down ? "keydown" : "keyup") + " --window " + window_ + " " + key);
  }
  bool Active(const std::string& path) {
    return Ask({{"op", "until"}, {"active", {{"path", path}}}, {"seconds", 0}})["ok"] == true;
  }
  // Clicks the widget once it shows (5 s at most); false when it never did.
  bool ClickWhenShown(const std::string& path) {
    if (Ask({{"op", "until"}, {"active", {{"path", path}}}, {"seconds", 5}})["ok"] != true)
      return false;
    Click(path);
    return true;
  }
  int StoredInt(const std::string& key) {
    return Ask({{"op", "store.get"}, {"key", key}, {"type", "int"}})["value"].get<int>();
  }
  // The next drawn frame as a picture in the data folder, and in $TDK_WINDOW_SHOTS when set,
  // for a person to look through what the test saw.
  void Shot(const std::string& name) {
    const fs::path picture = dir_ / (name + ".png");
    ASSERT_EQ(Ask({{"op", "screenshot"}, {"file", picture.string()}})["ok"], true) << name;
    if (const char* keep = std::getenv("TDK_WINDOW_SHOTS"))
      fs::copy_file(picture, fs::path(keep) / picture.filename(),
                    fs::copy_options::overwrite_existing);
  }

  // Steers the player's car along its route with the arrow keys until `done` holds (true) or
  // `limit` passes (false), deciding every tenth of a second from the car's pose against the
  // waypoints, as a person looking at the road would.
  bool SteerAlongTheRoute(const std::function<bool()>& done, std::chrono::seconds limit) {
    const std::vector<Json> route = Waypoints();
    if (route.empty()) return false;
    std::size_t passed = 0;  // the waypoint the car is nearest, counted along the route
    std::string held;
    auto hold = [&](const std::string& key) {
      if (key == held) return;
      if (!held.empty()) Key(held, false);
      if (!key.empty()) Key(key, true);
      held = key;
    };
    const auto end = Clock::now() + limit;
    bool reached = false;
    while (!(reached = done()) && Clock::now() < end) {
      const auto decided = Clock::now();
      const Json at = CarPose("position");
      const Json facing = CarPose("forward");
      if (at.is_array() && facing.is_array()) {
        auto away = [&](std::size_t k, int axis) {
          return route[k % route.size()][axis].get<double>() - at[axis].get<double>();
        };
        auto distance = [&](std::size_t k) { return std::hypot(away(k, 0), away(k, 2)); };
        std::size_t nearest = passed;
        for (std::size_t k = passed + 1; k < passed + 6; ++k)
          if (distance(k) < distance(nearest)) nearest = k;
        passed = nearest;
        const std::size_t aim = passed + 2;
        // Which side of the car the aim lies, as the sine of the angle to it (y is up).
        const double side =
            (facing[2].get<double>() * away(aim, 0) - facing[0].get<double>() * away(aim, 2)) /
            std::max(distance(aim), 1e-3);
        hold(side > kSteerDeadBand ? "Right" : side < -kSteerDeadBand ? "Left" : "");
      }
      std::this_thread::sleep_until(decided + std::chrono::milliseconds(100));
    }
    hold("");
    return reached;
  }
  // The route's waypoint positions, in order: "Waypoints Container/Waypoint N" (the route may
  // be hidden).
  std::vector<Json> Waypoints() {
    std::vector<std::pair<int, std::string>> numbered;
    std::optional<std::string> container;
    const Json tree = Ask({{"op", "tree"}, {"inactive", true}});
    for (const Json& object : tree["objects"]) {
      const std::string path = object["path"].get<std::string>();
      const std::size_t mark = path.find("Waypoints Container/Waypoint ");
      if (mark == std::string::npos || (mark > 0 && path[mark - 1] != '/')) continue;
      if (!container) container = path.substr(0, mark);
      if (path.substr(0, mark) != *container) continue;  // the first route only
      numbered.emplace_back(std::stoi(path.substr(path.rfind(' ') + 1)), path);
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<Json> route;
    for (const auto& [number, path] : numbered)
      route.push_back(Ask({{"op", "get"},
                           {"target", {{"path", path}, {"inactive", true}}},
                           {"component", "Transform"},
                           {"field", "position"}})["value"]);
    return route;
  }
  // The player's car's Transform `field`; null once the car is gone (the run is over).
  Json CarPose(const char* field) {
    const Json answer = Ask({{"op", "get"},
                             {"target", {{"tag", "PlayerCar"}}},
                             {"component", "Transform"},
                             {"field", field}});
    return answer["ok"] == true ? answer["value"] : Json();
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

// A person's first session from a fresh folder, by clicks at the places the driver reports
// and key presses only; the driver reads the game's state after each. A suite of its own for
// its longer time-out.
class WindowPlay : public WindowDriver {};

TEST_F(WindowPlay, APersonPlaysFromAFreshFolderThroughARaceToTheRewardAndBackToTheMenu) {
  const auto began = Clock::now();
  // The network answers from here, with today's date for the day's gift.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char today[64];
  std::strftime(today, sizeof today, R"({"datetime":"%Y-%m-%dT%H:%M:%S.000000+00:00"})", &utc);
  Ask({{"op", "net"}, {"mode", "scripted"}});
  Ask({{"op", "net"}, {"url", "https://www.google.com"}, {"status", 200}, {"body", ""}});
  Ask({{"op", "net"},
       {"url", "https://worldtimeapi.org/api/ip"},
       {"status", 200},
       {"body", today}});

  ASSERT_EQ(Ask({{"op", "load"}, {"scene", "Boot"}})["ok"], true);
  ASSERT_EQ(Ask({{"op", "until"}, {"scene", "character"}, {"seconds", 20}})["ok"], true);
  Ask({{"op", "step"}, {"frames", 2}});
  Click("Canvas/Name");
  Xdo("type --delay 40 Duke");
  Xdo("key Return");
  EXPECT_EQ(WidgetWhen("Canvas/Name", [](const Json& s) { return s["editing"] == false; })["text"],
            "Duke");
  Shot("1-character");
  Click("Canvas/Continue");
  ASSERT_EQ(Ask({{"op", "until"}, {"scene", "tutorial"}, {"seconds", 10}})["ok"], true);
  EXPECT_EQ(Ask({{"op", "store.get"}, {"key", "name"}, {"type", "text"}})["value"], "Duke");

  // The tutorial's talk, the choice of controls, then the practice run.
  Ask({{"op", "step"}, {"frames", 2}});
  for (int i = 0; i < 12 && !Active("Canvas/InfoPanel/StartTutorial"); ++i) {
    Click("Canvas/TalkPanel/Next");
    Ask({{"op", "wait"}, {"seconds", 0.3}});
  }
  ASSERT_TRUE(Active("Canvas/InfoPanel/StartTutorial")) << "the talk did not end";
  Shot("2-tutorial-controls");
  Click("Canvas/InfoPanel/StartTutorial");
  ASSERT_TRUE(ClickWhenShown("Canvas/TouchInfo/Close"));
  EXPECT_EQ(Ask({{"op", "until"}, {"gone", {{"path", "Canvas/TouchInfo"}}}, {"seconds", 5}})["ok"],
            true);
  Shot("3-practice");
  Key("Up", true);  // the practice's gas
  const bool practised =
      SteerAlongTheRoute([&] { return Active("Canvas/FinPanel"); }, std::chrono::seconds(90));
  Key("Up", false);
  ASSERT_TRUE(practised) << "the practice run did not end";
  EXPECT_EQ(Ask({{"op", "get"},
                 {"target", {{"path", "Practice/PlayerCar"}, {"inactive", true}}},
                 {"component", "tutorialCar"},
                 {"field", "boxint"}})["value"],
            8);
  Shot("4-practice-done");
  Click("Canvas/FinPanel/Menu");
  ASSERT_EQ(Ask({{"op", "until"}, {"scene", "MENU"}, {"seconds", 10}})["ok"], true);

  // The menu's popups, one at a time, each closed by its own button.
  const std::vector<std::string> popups = {"Canvas/FirstLoginPanel", "Canvas/FuelRewardPanel"};
  std::vector<std::string> closed;
  for (int look = 0; look < 30 && closed.size() < popups.size(); ++look) {
    std::vector<std::string> shown;
    for (const std::string& popup : popups)
      if (Active(popup)) shown.push_back(popup);
    ASSERT_LE(shown.size(), 1u) << shown[0] << " and " << shown[1] << " at once";
    if (shown.empty()) {
      Ask({{"op", "wait"}, {"seconds", 0.2}});
      continue;
    }
    Shot("5-popup-" + std::to_string(closed.size() + 1));
    Click(shown[0] + "/Close");
    ASSERT_EQ(Ask({{"op", "until"}, {"gone", {{"path", shown[0]}}}, {"seconds", 5}})["ok"], true)
        << shown[0] << " stays open";
    closed.push_back(shown[0]);
  }
  EXPECT_EQ(closed, popups) << "the greeting first, then the day's gift";
  const int dollars = StoredInt("dollar");

  // Istanbul, the open map, its first stage.
  Click("Canvas/Home/Race");
  ASSERT_TRUE(ClickWhenShown("Canvas/MapPanel/Girdi5"));
  Ask({{"op", "wait"}, {"seconds", 0.2}});
  EXPECT_EQ(StoredInt("currentmap"), 0);
  Shot("6-maps");
  Click("Canvas/MapPanel/Continue");
  ASSERT_TRUE(ClickWhenShown("Canvas/Stages0/List/Content/1"));
  Ask({{"op", "wait"}, {"seconds", 0.2}});
  EXPECT_EQ(StoredInt("stage"), 1);
  Shot("7-stage");
  Click("Canvas/Stages0/Start");
  ASSERT_EQ(Ask({{"op", "until"}, {"scene", "ISTANBUL"}, {"seconds", 20}})["ok"], true)
      << "Start did not start the race";

  // The race, steered by the arrow keys; the race holds the gas.
  ASSERT_EQ(Ask({{"op", "until"}, {"active", {{"tag", "PlayerCar"}}}, {"seconds", 30}})["ok"],
            true);
  Shot("8-race");
  // Esc pauses the race, and Esc again goes on with it.
  Xdo("key --window " + window_ + " Escape");
  EXPECT_EQ(
      Ask({{"op", "until"}, {"active", {{"path", "Canvas/PauseMenu"}}}, {"seconds", 5}})["ok"],
      true)
      << "Esc did not pause";
  Xdo("key --window " + window_ + " Escape");
  EXPECT_EQ(Ask({{"op", "until"}, {"gone", {{"path", "Canvas/PauseMenu"}}}, {"seconds", 5}})["ok"],
            true)
      << "Esc did not take the pause menu away";
  std::string result;
  const bool finished = SteerAlongTheRoute(
      [&] {
        for (const char* panel : {"Victory", "Lose", "GameOver"})
          if (Active(std::string("Canvas/") + panel)) result = panel;
        return !result.empty();
      },
      std::chrono::seconds(150));
  ASSERT_TRUE(finished) << "the race did not end";
  Shot("9-result");
  ASSERT_EQ(result, "Victory") << "steered by the keys, the player did not win stage 1";

  // The reward scene, then the menu.
  Click("Canvas/Victory/WinGo");
  ASSERT_EQ(Ask({{"op", "until"}, {"scene", "Win"}, {"seconds", 10}})["ok"], true);
  ASSERT_TRUE(ClickWhenShown("Canvas/Reveal"));
  ASSERT_TRUE(ClickWhenShown("Canvas/Collects/Collect"));
  EXPECT_EQ(StoredInt("_istanbul"), 1) << "stage 1 counts as won";
  EXPECT_GT(StoredInt("dollar"), dollars) << "the prize is paid";
  Shot("10-reward");
  // The headline lies clear of the buttons at the top.
  const Json headline = Ask({{"op", "widget"}, {"path", "Canvas/Subject"}})["rect"];
  for (const char* button : {"Canvas/SignIn", "Canvas/Leaderboard"}) {
    const Json box = Ask({{"op", "widget"}, {"path", button}})["rect"];
    ASSERT_TRUE(headline.is_array() && box.is_array()) << button;
    auto apart = [&](int axis) {
      const double a = headline[axis].get<double>(), b = box[axis].get<double>();
      return a + headline[axis + 2].get<double>() <= b || b + box[axis + 2].get<double>() <= a;
    };
    EXPECT_TRUE(apart(0) || apart(1)) << button << " covers the headline";
  }
  ASSERT_TRUE(ClickWhenShown("Canvas/Menu"));  // shown a little after the reveal
  ASSERT_EQ(Ask({{"op", "until"}, {"scene", "MENU"}, {"seconds", 10}})["ok"], true);
  const std::string won = std::to_string(StoredInt("dollar"));
  auto digits = [](const Json& widget) {
    std::string text = widget["text"].is_string() ? widget["text"].get<std::string>() : "";
    std::erase(text, ',');
    return text;
  };
  EXPECT_EQ(digits(WidgetWhen("Canvas/Top/Money", [&](const Json& s) { return digits(s) == won; })),
            won)
      << "the menu shows the dollars the player has";
  Shot("11-menu");
  std::printf("played through in %.1f s\n",
              std::chrono::duration<double>(Clock::now() - began).count());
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
