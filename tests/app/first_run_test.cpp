// A new player's first run on the real scenes, played through the driver as QA plays it:
// the boot screen, the character screen, the tutorial with its practice run, then the menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/driver.h"
#include "content/first_run_scenes.h"
#include "platform/engine/json.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class FirstRun : public GameWorld {
 protected:
  FirstRun() : GameWorld("first-run", 11) {}
  /// Waits for a scene, then runs the frame its components start in, as a player sees it.
  Json Reach(const std::string& scene, double seconds) {
    Json answer = Ok(R"({"op":"until","scene":")" + scene + R"(","seconds":)" +
                     std::to_string(seconds) + "}");
    Ok(R"({"op":"step","frames":1})");
    return answer;
  }
  /// Sends one request; the answer must be ok.
  Json Ok(const std::string& line) {
    const auto answer = ParseJson(driver_.Handle(line));
    EXPECT_TRUE(answer.has_value()) << line;
    if (!answer) return Json();
    EXPECT_TRUE(answer->value("ok", false)) << line << " -> " << answer->dump();
    return *answer;
  }
  Json Text(const std::string& path) {
    return Ok(R"({"op":"widget","path":")" + path + R"("})").value("text", Json());
  }
  bool Active(const std::string& path) {
    const Json tree = Ok(R"({"op":"tree","inactive":true})");
    for (const Json& o : tree["objects"])
      if (o.value("path", "") == path) return o.value("activeInHierarchy", false);
    ADD_FAILURE() << "no object " << path;
    return false;
  }
  Json Stored(const std::string& key, const std::string& type) {
    return Ok(R"({"op":"store.get","key":")" + key + R"(","type":")" + type + R"("})")["value"];
  }
  bool SentEvent(const std::string& name, double value) {
    const Json events = Ok(R"({"op":"events"})")["events"];
    for (const Json& e : events)
      if (e.value("name", "") == name && e["value"].is_number() && e["value"] == value) return true;
    ADD_FAILURE() << events.dump();
    return false;
  }

  Driver driver_{game_};
};

TEST_F(FirstRun, ANewPlayerGoesFromBootThroughTheTutorialToTheMenu) {
  ASSERT_EQ(game_.engine.Scenes().Entries().front().name, kBootScene);

  // Boot: a wait of 1 to 5 seconds, then the character screen.
  Ok(R"({"op":"load","scene":"Boot"})");
  const double booted = Ok(R"({"op":"scene"})")["time"].get<double>();
  const double opened = Reach("character", 8)["time"].get<double>() - booted;
  EXPECT_GE(opened, 1.0);
  EXPECT_LE(opened, 5.5);  // the wait, then the few frames of the background load

  // Character: the second driver and a name.
  Ok(R"({"op":"press","path":"Canvas/Right"})");
  EXPECT_EQ(Text("Canvas/Ticker/DriverText"),
            "BRAVE DRIVER BRAVE DRIVER BRAVE DRIVER BRAVE DRIVER ");
  Ok(R"({"op":"type","path":"Canvas/Name","text":"Duke"})");
  Ok(R"({"op":"press","path":"Canvas/Continue"})");
  Reach("tutorial", 2);
  EXPECT_EQ(Stored("first", "int"), 1);
  EXPECT_EQ(Stored("name", "text"), "Duke");
  EXPECT_EQ(Stored("charint", "int"), 1);
  EXPECT_EQ(Stored("maxExp", "float"), 100.0);
  EXPECT_EQ(Stored("currentLevel", "int"), 1);

  // Tutorial: six lines, the name on the second, then the control choice.
  EXPECT_TRUE(Active("Canvas/TalkPanel/Line 0"));
  Ok(R"({"op":"press","path":"Canvas/TalkPanel/Next"})");
  EXPECT_TRUE(Active("Canvas/TalkPanel/Line 1"));
  EXPECT_EQ(Text("Canvas/TalkPanel/Line 1"), "Duke");
  for (int i = 0; i < 5; ++i) Ok(R"({"op":"press","path":"Canvas/TalkPanel/Next"})");
  EXPECT_FALSE(Active("Canvas/TalkPanel"));
  EXPECT_TRUE(Active("Canvas/InfoPanel"));
  Ok(R"({"op":"press","path":"Canvas/InfoPanel/CheckJoystick"})");
  EXPECT_EQ(Stored("checkint", "int"), 3);
  Ok(R"({"op":"press","path":"Canvas/InfoPanel/StartTutorial"})");
  EXPECT_FALSE(Active("Canvas/InfoPanel"));

  // The practice run: the explanation after two seconds, then all eight boxes.
  Ok(R"({"op":"until","active":{"path":"Canvas/TouchInfo"},"seconds":3})");
  Ok(R"({"op":"press","path":"Canvas/TouchInfo/Close"})");
  Ok(R"({"op":"until","active":{"path":"Canvas/FinPanel"},"seconds":120})");
  EXPECT_EQ(
      Ok(R"({"op":"get","target":{"path":"Practice/PlayerCar","inactive":true},"component":"tutorialCar","field":"boxint"})")
          ["value"],
      8);
  EXPECT_TRUE(SentEvent("FinishTutorial", 8));
  EXPECT_FALSE(Active("Practice/PlayerCar"));

  // The menu at level 1 with the stored name.
  Ok(R"({"op":"press","path":"Canvas/FinPanel/Menu"})");
  Reach("MENU", 2);
  Ok(R"({"op":"step","frames":5})");
  EXPECT_EQ(Text("Canvas/Top/Name"), "Duke");
  EXPECT_EQ(Text("Canvas/Top/Level"), "1");
  EXPECT_EQ(Text("Canvas/Top/ExpBar/Level"), "1");
  EXPECT_TRUE(Active("Drivers/Driver 1"));

  // A later run boots straight to the menu.
  Ok(R"({"op":"load","scene":"Boot"})");
  Reach("MENU", 8);
}

}  // namespace
}  // namespace tdk::test
