#include "app/autoplay.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/driver.h"
#include "menu/OutOfFuel.h"
#include "state/map_table.h"
#include "state/tags.h"

namespace tdk {

namespace {

constexpr double kRaceSeconds = 600.0;  // the longest a race may take
constexpr int kMaxCatalogueSteps = 40;  // presses of the garage's arrows in one look round
constexpr int kDailyCheckFrames = 60;   // frames in the menu before the day's gift is in
constexpr double kAdvertSeconds = 3.0;  // an advert's length
constexpr int kAdvertFrames = 300;      // frames an advert may take to pay

// What stopped the bot: the request and the game's answer.
struct Stuck : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Bot {
 public:
  explicit Bot(Game& game) : game_(game), driver_(game) {}

  // One request; a refused one stops the bot unless `mayFail`.
  Json Ask(Json request, bool mayFail = false) {
    const std::string line = CompactJson(request);
    Json answer = Json::parse(driver_.Handle(line));
    if (!answer.value("ok", false) && !mayFail) {
      throw Stuck(line + " -> " + answer.value("error", std::string("refused")));
    }
    return answer;
  }
  bool Press(const std::string& path) {
    return Ask({{"op", "press"}, {"path", path}}, true).value("pressed", false);
  }
  void Step(int frames = 1) { Ask({{"op", "step"}, {"frames", frames}}); }
  bool Until(Json what, double seconds) {
    what["op"] = "until";
    what["seconds"] = seconds;
    return Ask(std::move(what), true).value("ok", false);
  }
  bool Active(const std::string& path) {
    return Ask({{"op", "until"}, {"active", {{"path", path}}}, {"seconds", 0}}, true)
        .value("ok", false);
  }
  int StoreInt(const char* key) {
    return Ask({{"op", "store.get"}, {"key", key}, {"type", "int"}})["value"].get<int>();
  }
  std::string Scene() {
    const Json answer = Ask({{"op", "scene"}});
    return answer["scene"].is_string() ? answer["scene"].get<std::string>() : "";
  }
  double Time() { return Ask({{"op", "scene"}})["time"].get<double>(); }
  std::string Text(const std::string& path) {
    const Json answer = Ask({{"op", "widget"}, {"path", path}}, true);
    return answer.value("ok", false) && answer["text"].is_string()
               ? answer["text"].get<std::string>()
               : "";
  }

  Game& game_;

 private:
  Driver driver_;
};

// A price as the garage shows it ("$4,000"); nullopt when the text is no price.
std::optional<int> Price(const std::string& text) {
  if (text.empty() || text[0] != '$') return std::nullopt;
  int value = 0;
  bool digits = false;
  for (char c : text.substr(1)) {
    if (c == ',') continue;
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    digits = true;
  }
  return digits ? std::optional<int>(value) : std::nullopt;
}

// The world-time answer the daily gift reads, for today by the machine's clock.
std::string WorldTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, R"({"datetime":"%Y-%m-%dT%H:%M:%S.000000+00:00"})", &utc);
  return text;
}

class Autoplayer {
 public:
  Autoplayer(Game& game, std::ostream& out) : bot_(game), out_(out) {}

  int Run(int races) {
    try {
      Prepare();
      FirstRun();
      out_ << "race  map        stage  position  time      dollars  level  frame mean  frame max\n";
      bool inRace = false;
      for (int race = 1; race <= races; ++race) {
        bot_.game_.ResetFrameWatch();  // a row's frames: the menu's, the race's, the reward's
        if (!inRace) {
          Menu();
          StartNewestStage();
        }
        inRace = Race(race) && race < races;
      }
      return 0;
    } catch (const Stuck& e) {
      out_ << "autoplay stopped: " << e.what() << "\n";
      return 1;
    }
  }

 private:
  // Adverts load at once and run a few seconds; the network answers from here, today's date
  // included.
  void Prepare() {
    bot_.Ask({{"op", "sdk"},
              {"name", "adverts"},
              {"config", {{"loadDelay", 0}, {"showSeconds", kAdvertSeconds}}}});
    bot_.Ask({{"op", "net"}, {"mode", "scripted"}});
    const Settings& settings = bot_.game_.settings;
    bot_.Ask({{"op", "net"}, {"url", settings.GetOr("url", "")}, {"status", 200}, {"body", ""}});
    bot_.Ask({{"op", "net"},
              {"url", settings.GetOr("urlDate", "")},
              {"status", 200},
              {"body", WorldTime()}});
  }

  // The boot scene, then on a fresh folder the character and the tutorial's practice run.
  void FirstRun() {
    bot_.Ask({{"op", "load"}, {"scene", "Boot"}});
    if (bot_.Until({{"scene", "character"}}, 8)) {
      bot_.Step();
      bot_.Ask({{"op", "type"}, {"path", "Canvas/Name"}, {"text", "Duke"}});
      bot_.Press("Canvas/Continue");
      if (!bot_.Until({{"scene", "tutorial"}}, 5)) throw Stuck("the tutorial did not open");
      bot_.Step();
      for (int i = 0; i < 12 && !bot_.Active("Canvas/InfoPanel/StartTutorial"); ++i) {
        bot_.Press("Canvas/TalkPanel/Next");
        bot_.Step();
      }
      bot_.Press("Canvas/InfoPanel/StartTutorial");
      if (bot_.Until({{"active", {{"path", "Canvas/TouchInfo"}}}}, 5))
        bot_.Press("Canvas/TouchInfo/Close");
      if (!bot_.Until({{"active", {{"path", "Canvas/FinPanel"}}}}, 180))
        throw Stuck("the practice run did not finish");
      bot_.Press("Canvas/FinPanel/Menu");
    }
    if (!bot_.Until({{"scene", "MENU"}}, 10)) throw Stuck("the main menu did not open");
    bot_.Step(6);
  }

  // In the menu: the day's gift, the milestones reached, a better car when affordable.
  void Menu() {
    if (bot_.Scene() != "MENU") {
      if (!bot_.Until({{"scene", "MENU"}}, 10)) throw Stuck("the main menu did not open");
    }
    // The daily check runs on its own within two seconds (the network answers at once); its
    // panels only need closing.
    bot_.Step(kDailyCheckFrames);
    // The menu shows them one at a time: the next one opens in the frame after a close.
    for (const char* panel : {"Canvas/FirstLoginPanel", "Canvas/FuelRewardPanel"}) {
      if (!bot_.Active(panel)) continue;
      bot_.Press(std::string(panel) + "/Close");
      bot_.Step();
    }
    ClaimMilestones();
    BuyBetterCar();
  }

  void ClaimMilestones() {
    if (!bot_.Press("Canvas/Milestones/Open")) return;
    bot_.Step();
    const std::string list = "Canvas/Milestones/MilestonePanel/List/Content/";
    const Json answer = bot_.Ask({{"op", "buttons"}});
    for (const Json& button : answer["buttons"]) {
      const std::string path = button.value("path", "");
      if (path.rfind(list, 0) != 0 || !button.value("interactable", false)) continue;
      if (bot_.Press(path)) bot_.Step();
    }
    bot_.Press("Canvas/Milestones/MilestonePanel/Close");
    bot_.Step();
  }

  // Looks along the catalogue from the car in use for the dearest car it can pay for.
  void BuyBetterCar() {
    const int dollars = bot_.StoreInt("dollar");
    if (nextPrice_ && dollars < *nextPrice_) return;
    bot_.Press("Canvas/Home/Garage");
    if (!bot_.Until({{"scene", "GARAGE"}}, 5)) throw Stuck("the garage did not open");
    bot_.Step();
    const int current = bot_.StoreInt("selectCar");
    // The garage opens on the car last looked at; walk back to the one in use.
    int shown = bot_.StoreInt("icar");
    for (; shown > current; --shown) bot_.Press("Canvas/Left");
    for (; shown < current; ++shown) bot_.Press("Canvas/Right");
    int best = -1;
    nextPrice_.reset();
    for (int k = 0; k < kMaxCatalogueSteps; ++k) {
      if (!bot_.Press("Canvas/Right")) break;
      ++shown;
      const auto price = Price(bot_.Text("Canvas/Price"));
      if (!price) continue;
      if (*price > dollars) {
        nextPrice_ = price;
        break;
      }
      best = shown;
    }
    if (best >= 0) {
      for (; shown > best; --shown) bot_.Press("Canvas/Left");
      bot_.Press("Canvas/Buy");
      bot_.Step();
      bot_.Press("Canvas/Select");
    } else {
      bot_.Press("Canvas/Menu");
    }
    if (!bot_.Until({{"scene", "MENU"}}, 5))
      throw Stuck("the garage did not lead back to the menu");
    bot_.Step(2);
  }

  // An empty tank is bought full by a unit when the dollars allow, else by an advert watched
  // to its end.
  void Refuel() {
    bot_.Step();
    if (bot_.StoreInt("dollar") >= OutOfFuel::kPrice) {
      bot_.Press("Canvas/OutOfFuel/FuelBuy");
    } else {
      bot_.Press("Canvas/OutOfFuel/Watch");
    }
    for (int i = 0; i < kAdvertFrames && bot_.StoreInt("fuel") <= 0; ++i) bot_.Step();
    if (bot_.StoreInt("fuel") <= 0) throw Stuck("no fuel, and no advert paid for one");
  }

  // The open map with the fewest stages won (the newest map on a tie), its next stage.
  void StartNewestStage() {
    const int level = bot_.StoreInt("currentLevel");
    const MapInfo* chosen = nullptr;
    int wins = 0;
    for (const MapInfo& m : kMaps) {
      if (level < m.open_level) continue;
      const int won = bot_.StoreInt(std::string(m.stage_counter.name).c_str());
      if (chosen == nullptr || won <= wins) {
        chosen = &m;
        wins = won;
      }
    }
    const int stage = std::min(wins + 1, 20);
    const std::string stages = "Canvas/Stages" + std::to_string(chosen->index) + "/";
    bot_.Press("Canvas/Home/Race");
    bot_.Press("Canvas/MapPanel/Girdi" + std::to_string(5 - chosen->index));
    bot_.Press("Canvas/MapPanel/Continue");
    bot_.Step();
    bot_.Press(stages + "List/Content/" + std::to_string(stage));
    const bool empty = bot_.StoreInt("fuel") <= 0;
    bot_.Press(stages + "Start");  // on an empty tank this opens the fuel panel
    if (empty) {
      Refuel();
      bot_.Press(stages + "Start");
    }
    if (!bot_.Until({{"scene", std::string(chosen->scene)}}, 10)) {
      throw Stuck("stage " + std::to_string(stage) + " of " + std::string(chosen->scene) +
                  " did not start (fuel " + std::to_string(bot_.StoreInt("fuel")) + ")");
    }
  }

  // Races on the autopilot to the result, collects the reward, and goes on to the next race
  // (true) or back to the menu.
  bool Race(int number) {
    const std::string scene = bot_.Scene();
    const int stage = bot_.StoreInt("stage");
    const int levelBefore = bot_.StoreInt("currentLevel");
    if (!bot_.Until({{"active", {{"tag", tags::PlayerCar}}}}, 60)) throw Stuck("no race start");
    const double start = bot_.Time();
    std::string_view result;
    while (result.empty()) {
      if (bot_.Time() - start > kRaceSeconds) throw Stuck(scene + " did not end");
      bot_.Step(3);
      for (std::string_view panel : paths::kResultPanels) {
        if (bot_.Active(std::string(panel))) result = panel;
      }
    }
    const double seconds = bot_.Time() - start;
    const std::string position = result == paths::gameOver ? "-" : bot_.Text("PositionLabel");

    bool next = false;
    if (result == paths::victory) {
      bot_.Press("Canvas/Victory/WinGo");
      if (!bot_.Until({{"scene", "Win"}}, 5)) throw Stuck("the reward scene did not open");
      bot_.Step();
      bot_.Press("Canvas/Reveal");
      bot_.Step();
      bot_.Press("Canvas/Collects/Collect");
      // Straight on to the next race, unless the menu has something to spend or claim.
      const bool menu = bot_.StoreInt("currentLevel") != levelBefore ||
                        (nextPrice_ && bot_.StoreInt("dollar") >= *nextPrice_) || !nextPrice_;
      const std::string button = menu ? "Canvas/Menu" : "Canvas/Continue";
      for (int i = 0; i < 300 && !bot_.Press(button); ++i) bot_.Step();
      for (int i = 0; i < 60 && bot_.Scene() == "Win"; ++i) bot_.Step();
      next = bot_.Scene() != "MENU";
    } else {
      bot_.Press(std::string(result) + "/Menu");
      bot_.Step();
    }
    const int dollars = bot_.StoreInt("dollar");
    const int level = bot_.StoreInt("currentLevel");
    char line[192];
    std::snprintf(line, sizeof line,
                  "%4d  %-9s  %5d  %-8s  %6.1f s  %7d  %5d  %7.3f ms  %6.2f ms\n", number,
                  scene.c_str(), stage, position.c_str(), seconds, dollars, level,
                  bot_.game_.MeanFrameSeconds() * 1e3, bot_.game_.SlowestFrameSeconds() * 1e3);
    out_ << line << std::flush;
    return next;
  }

  Bot bot_;
  std::ostream& out_;
  std::optional<int> nextPrice_;  // the cheapest better car seen in the garage
};

}  // namespace

int Autoplay(Game& game, int races, std::ostream& out) {
  Autoplayer player(game, out);
  return player.Run(races);
}

}  // namespace tdk
