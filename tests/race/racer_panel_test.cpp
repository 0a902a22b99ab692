/*
 * Checks what the racers panel shows in a complete race scene: objective, flags, title, racer
 * entries and its two exit buttons. Career stores the stage first, then Load builds a new engine
 * and runs the starts, so the order matters. The tests then read the panel's fields directly.
 */
#include <gtest/gtest.h>

#include <set>

#include "race/RacerPanelController.h"
#include "stage_world.h"

namespace tdk::test {
namespace {

class RacerPanelTest : public RaceWorld {
 protected:
  // Looked up on every call, because a reference kept across Load would belong to the previous
  // engine.
  RacerPanelController& Panel() const {
    return *Object("Canvas/RacersPanel").GetComponent<RacerPanelController>();
  }
  // Counts active entries and rejects gaps: with 0, 1 and 3 shown, index 3 meets a count of 2 and
  // fails.
  static int Shown(const std::vector<Ref<GameObject>>& list) {
    int shown = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]->ActiveSelf()) continue;
      EXPECT_EQ(static_cast<int>(i), shown) << "entries are shown from the first on";
      ++shown;
    }
    return shown;
  }
};

struct ObjectiveCase {
  int stage;
  bool trial;
};

TEST_F(RacerPanelTest, TheObjectiveIsTheTimeForTrialsAndFirstPlaceOtherwise) {
  // Stage 500 shows that being a multiple of five does not by itself make a trial.
  const ObjectiveCase cases[] = {{10, true}, {11, false}, {5, true},
                                 {15, true}, {1, false},  {500, false}};
  for (const ObjectiveCase& c : cases) {
    SCOPED_TRACE(c.stage);
    Career(3, c.stage);
    Load(3);
    EXPECT_EQ(Panel().stage, c.stage);
    EXPECT_EQ(Panel().timObj->ActiveSelf(), c.trial);
    EXPECT_EQ(Panel().firstObj->ActiveSelf(), !c.trial);
  }
}

TEST_F(RacerPanelTest, FlagsComeFromThePicturesAndOneTitleShows) {
  Career(0, 1);
  Load(0);
  const std::set<std::string> pictures(Panel().flagSprite.begin(), Panel().flagSprite.end());
  for (const auto* row : {&Panel().flagImage, &Panel().flagImage2}) {
    for (const auto& image : *row) EXPECT_EQ(pictures.count(image->sprite), 1u) << image->sprite;
  }
  // All titles are built hidden, so the panel must switch on exactly one; which one is left open.
  int titles = 0;
  for (const auto& title : Panel().titles) titles += title->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(titles, 1);

  Load(0, {.flagSprites = false});  // nothing to draw from: the flags stay as authored
  EXPECT_EQ(Panel().flagImage[0]->sprite, "");
}

struct EntryCase {
  int rivals;
  int entries;
};

TEST_F(RacerPanelTest, OneSecondInEveryRacerHasAnEntryInBothLists) {
  // Seven entries a list: eight racers show the seven there are.
  const EntryCase cases[] = {{3, 4}, {0, 1}, {6, 7}, {7, 7}};
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.rivals);
    Career(0, 1);
    Load(0, {.presetRivals = c.rivals});
    RunFor(0.9f);
    EXPECT_EQ(Shown(Panel().winplayers), 0);
    RunFor(0.2f);
    EXPECT_EQ(Shown(Panel().winplayers), c.entries);
    EXPECT_EQ(Shown(Panel().loseplayers), c.entries);
  }
}

TEST_F(RacerPanelTest, ThePanelButtonsLeaveForTheMenuOrTheRewardScene) {
  for (const auto& [button, scene] : {std::pair{"MenuGo", "MENU"}, std::pair{"WinGo", "Win"}}) {
    SCOPED_TRACE(button);
    Career(0, 1);
    // Reloaded for each button, since the previous press has already left the race scene.
    Load(0);
    ASSERT_TRUE(
        Object(std::string("Canvas/RacersPanel/") + button).GetComponent<ui::Button>()->Press());
    Frames(1);
    EXPECT_EQ(engine->ActiveScene()->Name(), scene);
  }
}

}  // namespace
}  // namespace tdk::test
