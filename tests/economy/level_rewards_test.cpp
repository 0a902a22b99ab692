// Level milestones through the menu's panel: the catalogue, claims, the marker, the save file
// and what a damaged save file may not do.

#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "milestone_world.h"

namespace tdk::test::milestones {
namespace {

using Milestones = MilestoneWorld;

TEST_F(Milestones, CatalogueComesFromTheDataFileWithAButtonPerLevel) {
  Open(1);
  const auto& lri = Controller().lri;
  // Positions 0 to 49 must exist before the loop indexes them, because later tests name level 50
  // outright.
  ASSERT_GE(lri.size(), 50u);
  for (std::size_t p = 0; p < lri.size(); ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    EXPECT_EQ(lri[p].level, static_cast<int>(p) + 1);
    EXPECT_FALSE(lri[p].classNAME.empty());
    EXPECT_EQ(lri[p].takeReward, 0);
    // Position 0 has no predecessor. From there on rewards must strictly rise, so two equal
    // neighbours fail as well.
    if (p > 0) {
      EXPECT_GT(lri[p].reward, lri[p - 1].reward);
    }
    EXPECT_EQ(Object(Button(lri[p].level)).Name(), std::to_string(p + 1));
  }
  // The loop above finds a button for each record. Equal counts also rule out extra children in
  // the list.
  EXPECT_EQ(Object("Canvas/Milestones/MilestonePanel/List/Content").Children().size(), lri.size());
  for (const LogLine& line : log.Since(0)) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(Milestones, OpeningThePanelShowsEachMilestoneAndWhichAreOpen) {
  Open(4);
  // Taken before the panel opens, so the last check can tell that button 5, one level out of
  // reach, was not recoloured.
  const Color sceneLook = Get<ui::Image>(Button(5)).color;
  ShowPanel();
  ShowPanel();  // the texts are collected once per scene load
  EXPECT_TRUE(Shown("Canvas/Milestones/MilestonePanel"));
  const auto& c = Controller();
  EXPECT_TRUE(c.rewclick);
  // Collecting the texts again on the second opening would leave these lists longer than the
  // catalogue.
  EXPECT_EQ(c.rewbtn.size(), c.lri.size());
  EXPECT_EQ(c.levelText.size(), c.lri.size());
  EXPECT_EQ(c.rewardText.size(), c.lri.size());
  EXPECT_EQ(c.classNAMEText.size(), c.lri.size());
  EXPECT_EQ(Text(ButtonText(4, "Level")), "4");
  EXPECT_EQ(Text(ButtonText(4, "Reward")), "2,950");
  EXPECT_EQ(Text(ButtonText(4, "Title")), "Rookie IV");
  EXPECT_EQ(Text(ButtonText(50, "Reward")), "175,000");
  EXPECT_EQ(Text(ButtonText(50, "Title")), "Torque Duke");
  // Levels 1 and 4 are the two ends of the reached range at level 4.
  for (int level : {1, 4}) {
    EXPECT_EQ(Get<ui::Image>(Button(level)).color, (Color{0, 255, 0, 255})) << level;
    EXPECT_TRUE(Usable(level)) << level;
  }
  EXPECT_EQ(Get<ui::Image>(Button(5)).color, sceneLook);
}

TEST_F(Milestones, AClaimAtLevelFourPaysOnceAndIsSaved) {
  Open(4, 1000);
  ShowPanel();
  struct Press {
    int level;
    bool asPlayer;  // else through the operation, as the driver or a key can
    int paid;
  };
  const int three = Reward(3);
  // The rows run in order on one world, and each depends on the claims left by those before it.
  // Button 3 pays in the second row, so the third and fourth must pay nothing.
  const Press presses[] = {
      {5, true, 0},      // not reached
      {3, true, three},  // reached: pays position 2
      {3, false, 0},     // claimed: the unusable button does not pay again
      {3, true, 0},     {4, false, Reward(4)},
  };
  int dollars = 1000;
  for (const Press& p : presses) {
    SCOPED_TRACE("button " + std::to_string(p.level));
    // TryPress goes through the button, which may refuse, and its result is ignored because the
    // balance decides. Call selects the button and runs RewardClick directly, so there the handler
    // itself has to refuse a repeat.
    if (p.asPlayer) {
      TryPress(Button(p.level));
    } else {
      Call(p.level);
    }
    dollars += p.paid;
    // The stored balance and the controller's own copy must agree after every row, including those
    // that pay nothing.
    EXPECT_EQ(store->Get(keys::dollar), dollars);
    EXPECT_EQ(Controller().dollar, dollars);
  }
  EXPECT_FALSE(Usable(3));
  EXPECT_FALSE(Usable(4));
  EXPECT_TRUE(Usable(2));
  EXPECT_EQ(SavedClaims(), (std::vector<int>{3, 4}));
  // A claim writes the whole catalogue, not just the claimed records.
  EXPECT_EQ(Saved().at("levelRewardDatas").size(), Controller().lri.size());

  // The claims outlive the run.
  Restart();
  ShowPanel();
  EXPECT_FALSE(Usable(3));
  EXPECT_TRUE(Usable(1));
  // Bypasses the disabled button, so only the claim read back from the file can stop a second
  // payment.
  Call(3);
  EXPECT_EQ(store->Get(keys::dollar), dollars);
}

TEST_F(Milestones, SaveFileIsPrettyJsonInRecordOrder) {
  Open(1);
  ShowPanel();
  Press(Button(1));
  const std::string text = SaveText();
  const std::string head =
      "{\n"
      "    \"levelRewardDatas\": [\n"
      "        {\n"
      "            \"level\": 1,\n"
      "            \"reward\": 550,\n"
      "            \"classNAME\": \"Rookie I\",\n"
      "            \"takeReward\": 1\n"
      "        },\n"
      "        {\n"
      "            \"level\": 2,\n";
  // Only the start is compared: one full record fixes the indentation and key order, and the
  // opening of the second shows that level 2 follows level 1. Later catalogue entries can change
  // without breaking this.
  EXPECT_EQ(text.substr(0, head.size()), head);
  // The save's temporary file went with its rename.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Milestones, MarkerShowsWhileTheCurrentMilestoneIsUnclaimed) {
  struct Case {
    const char* what;
    int level;
    std::vector<int> claimed;
    bool shown;
  };
  // The marker follows one milestone, the one for the current level. At level 4 a claimed 4 hides
  // it although 1 to 3 are open. Level 99 falls back to the last milestone, so claiming 50 hides
  // the marker and claiming 49 does not.
  const Case cases[] = {
      {"first start, no save file", 1, {}, true},
      {"no level yet", 0, {}, false},
      {"lower ones open, current claimed", 4, {4}, false},
      {"current open, lower claimed", 4, {1, 2, 3}, true},
      {"past the catalogue, last claimed", 99, {50}, false},
      {"past the catalogue, last open", 99, {49}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one data folder, so a file left by the previous case would otherwise carry
    // its claims into a case that needs none.
    std::filesystem::remove(SavePath());
    if (!c.claimed.empty()) {
      Json list = Json::array();
      for (int level : c.claimed) list.push_back({{"level", level}, {"takeReward", 1}});
      // Must come before Open, which starts the run that reads the file.
      WriteSave(Json{{"levelRewardDatas", list}}.dump());
    }
    Open(c.level);
    EXPECT_EQ(MarkerShown(), c.shown);
  }
}

TEST_F(Milestones, ClaimingTheCurrentMilestoneHidesTheMarker) {
  Open(4);
  ShowPanel();
  // Level 2 is below the current level, so claiming it leaves the marker up. Only the claim of 4
  // takes it down.
  Press(Button(2));
  EXPECT_TRUE(MarkerShown());
  Press(Button(4));
  EXPECT_FALSE(MarkerShown());
}

TEST_F(Milestones, SavedRewardsAndTitlesWinOverTheCatalogue) {
  WriteSave(R"({"levelRewardDatas": [
      {"level": 2, "reward": 12345, "classNAME": "Custom", "takeReward": 0}]})");
  // Starting from zero makes the final balance equal the reward paid, 12345 from the file rather
  // than the catalogue's figure.
  Open(2, 0);
  ShowPanel();
  EXPECT_EQ(Text(ButtonText(2, "Reward")), "12,345");
  EXPECT_EQ(Text(ButtonText(2, "Title")), "Custom");
  EXPECT_EQ(Text(ButtonText(1, "Reward")), "550");
  Press(Button(2));
  EXPECT_EQ(store->Get(keys::dollar), 12345);
  // The file held a single record, yet level 2 is now at index 1: saving wrote the merged list in
  // catalogue order, with the custom reward kept.
  EXPECT_EQ(Saved().at("levelRewardDatas").at(1).at("reward"), 12345);
}

TEST_F(Milestones, ClearDataRecordsEveryMilestoneUnclaimed) {
  Open(4);
  ShowPanel();
  Press(Button(1));
  Press(Button(4));
  // A test control: the player never sees it, or every reward could be claimed again.
  EXPECT_FALSE(Shown("Canvas/Milestones/MilestonePanel/Clear"));
  // Called directly because its control is hidden, as checked above.
  Controller().ClearData();
  EXPECT_TRUE(SavedClaims().empty());
  EXPECT_EQ(Saved().at("levelRewardDatas").size(), Controller().lri.size());

  // A fresh run shows that the cleared state came from the file and not just from memory.
  Restart();
  EXPECT_TRUE(MarkerShown());
  ShowPanel();
  for (const LevelRewardInfo& r : Controller().lri) EXPECT_EQ(r.takeReward, 0) << r.level;
  for (int level = 1; level <= 4; ++level) EXPECT_TRUE(Usable(level)) << level;
}

TEST_F(Milestones, DamagedSaveFileNeverPaysTwiceNorLosesAClaim) {
  struct Case {
    const char* what;
    std::string file;
    std::set<int> claimed;  // of levels 1 to 4, as the file is read
    const char* logged;
  };
  // Doubt about a claim is settled as claimed: "yes" and 2 both count as taken. Doubt about the
  // level drops the record, so the string "2" does not claim level 2. Of two records for one
  // level, the claimed one holds even when an unclaimed one follows.
  const Case cases[] = {
      {"not JSON", R"({"levelRewardDatas": [{"level": 1,)", {}, "does not parse"},
      {"empty", "", {}, "does not parse"},
      {"a list at the root", R"([{"level": 1, "takeReward": 1}])", {}, "no list"},
      {"no list", R"({"levelRewardDatas": 5})", {}, "no list"},
      {"wrong types kept from the catalogue",
       R"({"levelRewardDatas": [{"level": 2, "reward": "lots", "classNAME": 7,
           "takeReward": 1}]})",
       {2},
       "reward, classNAME did not fit"},
      {"a damaged claim counts as made",
       R"({"levelRewardDatas": [{"level": 3, "takeReward": "yes"}, {"level": 4,
           "takeReward": 2}]})",
       {3, 4},
       "takeReward did not fit"},
      {"unknown and missing levels",
       R"({"levelRewardDatas": [{"level": 999, "takeReward": 1}, {"level": -1, "takeReward": 1},
           {"level": "2", "takeReward": 1}, {"takeReward": 1}, 17,
           {"level": 4, "takeReward": 1}]})",
       {4},
       "names no milestone"},
      {"a level listed twice keeps its claim",
       R"({"levelRewardDatas": [{"level": 2, "takeReward": 1}, {"level": 2, "takeReward": 0}]})",
       {2},
       "lists level 2 again"},
      {"a negative or too large reward",
       R"({"levelRewardDatas": [{"level": 1, "reward": -500}, {"level": 2, "reward": 1e12}]})",
       {},
       "reward did not fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSave(c.file);
    // Counted before the run starts, so a message logged by an earlier case cannot satisfy this
    // one.
    const std::size_t lines = log.Count();
    Open(4, 1000);
    bool logged = false;
    for (const LogLine& line : log.Since(lines))
      logged = logged || line.text.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged) << c.logged;
    ShowPanel();
    int expected = 1000;
    for (int level = 1; level <= 4; ++level) {
      EXPECT_EQ(Controller().lri[static_cast<std::size_t>(level - 1)].takeReward,
                c.claimed.count(level) ? 1 : 0)
          << level;
      // Only milestones the file left open add to the balance. With 3 and 4 read as claimed, the
      // loop expects 1000 + 550 + 1250 = 2800.
      if (!c.claimed.count(level)) expected += Reward(level);
      Call(level);
    }
    // The catalogue's rewards stand where the file's did not fit.
    EXPECT_EQ(Reward(1), 550);
    EXPECT_EQ(Reward(2), 1250);
    EXPECT_EQ(store->Get(keys::dollar), expected);
    // Claims read from the file and those just made must both be in the new save, so the set is
    // the same for every case.
    EXPECT_EQ(SavedClaims(), (std::vector<int>{1, 2, 3, 4}));
  }
}

TEST_F(Milestones, AClaimThatCannotBeSavedIsNotPaid) {
  // A folder in the save file's place makes every write fail.
  std::filesystem::create_directories(SavePath());
  Open(2, 100);
  ShowPanel();
  Press(Button(2));
  EXPECT_EQ(store->Get(keys::dollar), 100);
  // Index 1 is level 2. The claim must not stay set in memory after the failed save, or the player
  // would lose the reward without being paid.
  EXPECT_EQ(Controller().lri[1].takeReward, 0);
  EXPECT_TRUE(Usable(2));
  EXPECT_TRUE(log.Contains("Milestone 2 not claimed: the save failed"));
}

TEST_F(Milestones, PressesOutsideTheCatalogueOrTheMoneyRangeStaySound) {
  // With the level at its maximum, being unreached cannot be why a press is refused. The balance
  // leaves room for only 100 more.
  Open(INT_MAX, INT_MAX - 100);
  ShowPanel();
  // A control whose name is no level, and one past the catalogue's end.
  engine->ui().SetSelected(&Object("Canvas/Milestones/Open"));
  // RewardClick takes no argument and works from the selected object. The ok result shows only
  // that the call ran; the balance check below shows that neither call paid.
  ASSERT_TRUE(CallMethod(Controller(), "RewardClick", {}).ok);
  // The path is built from the object's name, so the renamed button has to be looked up under 51
  // from here on.
  Object(Button(50)).SetName("51");
  engine->ui().SetSelected(&Object("Canvas/Milestones/MilestonePanel/List/Content/51"));
  ASSERT_TRUE(CallMethod(Controller(), "RewardClick", {}).ok);
  EXPECT_EQ(store->Get(keys::dollar), INT_MAX - 100);
  // The balance stops at the top of its range instead of wrapping.
  Press(Button(1));
  EXPECT_EQ(store->Get(keys::dollar), INT_MAX);
}

}  // namespace
}  // namespace tdk::test::milestones
