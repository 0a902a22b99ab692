// The daily gift and the advert provider as QA reaches them: the driver's scripted network
// answers the probe and the world-time service, and its adverts command tunes the provider.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/driver.h"
#include "content/assembly.h"
#include "content/daily_reward_panel.h"
#include "content/wheel_panel.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

// These two addresses serve twice, as the game's settings in Options and as the keys of the
// scripted answers. Both uses must name the same text, or a request finds no scripted answer.
constexpr const char* kProbe = "http://probe.test/";
constexpr const char* kTime = "http://time.test/api/ip";

// A menu with just the canvas and the two panels. The daily reward panel is built first, because
// the wheel panel takes its result as an argument.
SceneRegistry MenuScenes() {
  SceneRegistry scenes;
  scenes.Add("MENU", [](Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.SetLayer(GameObject::kUiLayer);
    canvas.AddComponent<ui::Canvas>();
    BuildWheelPanel(canvas, BuildDailyRewardPanel(canvas));
  });
  return scenes;
}

GameOptions Options(const fs::path& dir) {
  GameOptions options = HeadlessOptions(dir, std::nullopt);
  options.settings = {{"url", kProbe}, {"urlDate", kTime}};
  return options;
}

class DailyRewardDriver : public ::testing::Test {
 protected:
  // The members are initialised in the order they are declared: the folder, then the game that
  // keeps its data there, then the driver that refers to the game.
  DailyRewardDriver()
      : dir_(MakeTempFolder("daily-driver")), game_(Options(dir_), MenuScenes()), driver_(game_) {
    game_.log.SetEcho(false);
  }
  ~DailyRewardDriver() override { fs::remove_all(dir_); }

  // An answer that does not parse fails the test and becomes a null value.
  Json Send(const Json& request) {
    auto answer = ParseJson(driver_.Handle(request.dump()));
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(Json());
  }
  Json Get(const char* field) {
    return Send({{"op", "get"}, {"component", "DailyReward"}, {"field", field}})["value"];
  }

  fs::path dir_;
  Game game_;
  Driver driver_;
};

TEST_F(DailyRewardDriver, ScriptedDateGivesTheDayGiftAndFailuresKeepIt) {
  // The date part alone, 2024-01-16, ends up in sDate; it is one day after the PlayDateOld stored
  // below, which is what makes the gift due.
  const std::string reply = R"({"datetime":"2024-01-16T09:30:00.000000+01:00"})";
  for (const Json& line : {
           Json{{"op", "net"}, {"mode", "scripted"}},
           Json{{"op", "net"}, {"url", kProbe}, {"status", 200}, {"body", "ok"}},
           Json{{"op", "net"}, {"url", kTime}, {"status", 200}, {"body", reply}},
           Json{{"op", "store.set"},
                {"key", "PlayDateOld"},
                {"type", "text"},
                {"value", "2024-01-15"}},
           Json{{"op", "store.set"}, {"key", "fuel"}, {"type", "int"}, {"value", 25}},
           Json{{"op", "store.set"}, {"key", "firstlogin_menu"}, {"type", "int"}, {"value", 1}},
           Json{{"op", "load"}, {"scene", "menu"}},
       }) {
    ASSERT_EQ(Send(line)["ok"], true) << line.dump();
  }
  // Scripted answers come a frame after each request: the first date request goes out with
  // the probe answer of frame 221, the first multiple of 13 among 20k + 1.
  Send({{"op", "step"}, {"frames", 218}});
  // The probe has succeeded by now, but no date has come: 218 steps stop short of frame 221 (13 x
  // 17 and 20 x 11 + 1), and the 20 steps below pass it.
  EXPECT_EQ(Get("sDate"), "");
  EXPECT_EQ(Get("connection"), true);
  Send({{"op", "step"}, {"frames", 20}});
  EXPECT_EQ(Get("sDate"), "2024-01-16");
  EXPECT_EQ(Send({{"op", "store.get"}, {"key", "PlayDateOld"}, {"type", "text"}})["value"],
            "2024-01-16 00:00:00");
  // The stored 25 has become 10, and one daily spin has been added.
  EXPECT_EQ(Send({{"op", "store.get"}, {"key", "fuel"}, {"type", "int"}})["value"], 10);
  EXPECT_EQ(Send({{"op", "store.get"}, {"key", "dailyspin"}, {"type", "int"}})["value"], 1);
  EXPECT_EQ(Get("carkPanel")["activeInHierarchy"], true);

  // This body breaks off inside the date, so it is not valid JSON. By the same frame pattern the
  // next date request falls 260 frames after 221, at 481, which the 300 steps take in.
  Send({{"op", "net"}, {"url", kTime}, {"status", 200}, {"body", R"({"datetime":"2024-0)"}});
  Send({{"op", "step"}, {"frames", 300}});
  EXPECT_EQ(Get("sDate"), "2024-01-16");
  Send({{"op", "net"}, {"url", kProbe}, {"error", true}});
  // Longer than the 20 frames between probes, so at least one probe meets the error.
  Send({{"op", "step"}, {"frames", 25}});
  EXPECT_EQ(Get("connection"), false);
  EXPECT_EQ(Get("sDate"), "2024-01-16");
}

TEST_F(DailyRewardDriver, AdvertsCommandTakesItsSettingsAndRefusesNonsense) {
  struct Case {
    Json config;
    bool ok;
  };
  // The order matters: the accepted first case leaves the fill rate at a half for the loads
  // further down, and the refused ones must not disturb it.
  const Case cases[] = {
      {{{"fillRate", 0.5}, {"showSeconds", 2}, {"loadDelay", 0}}, true},
      {{{"fillRate", 1.5}}, false},
      {{{"showSeconds", -1}}, false},
      {{{"close", true}}, false},  // nothing on screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Send({{"op", "sdk"}, {"name", "adverts"}, {"config", c.config}})["ok"], c.ok)
        << c.config.dump();
  }
  // An unfilled load hands its callback a null ad, hence the check before Show. With no load
  // delay, both callbacks have run after the single step below.
  game_.adverts.LoadRewarded("unit", {}, [](std::shared_ptr<Ad> ad, std::optional<AdError>) {
    if (ad) ad->Show(nullptr);
  });
  game_.adverts.LoadRewarded("unit", {}, [](std::shared_ptr<Ad> ad, std::optional<AdError>) {
    if (ad) ad->Show(nullptr);
  });
  Send({{"op", "step"}, {"frames", 1}});
  ASSERT_TRUE(game_.adverts.Showing());  // the second load filled, at half the rate
  // The same command was refused above while no advert was showing.
  EXPECT_EQ(Send({{"op", "sdk"}, {"name", "adverts"}, {"config", {{"close", true}}}})["ok"], true);
  EXPECT_FALSE(game_.adverts.Showing());
}

}  // namespace
}  // namespace tdk::test
