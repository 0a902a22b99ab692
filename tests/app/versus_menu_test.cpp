// The versus mode in the menu the build assembles: the home screen's versus button and the
// versus entry's search run a match into a map's race; the locks follow the level.

#include <gtest/gtest.h>

#include <string>

#include "economy/DailyReward.h"
#include "platform/engine/ui.h"
#include "race/LevelController.h"
#include "state/keys.h"
#include "state/map_table.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class VersusMenu : public GameWorld {
 protected:
  VersusMenu() : GameWorld("versus-menu", 11) {
    // The connectivity probe answers; the world-time service stays silent.
    game_.web.SetMode(WebMode::Scripted);
    game_.web.Script(game_.settings.Get("url").value_or(""), 200, "ok");
  }
  void Open(int level, int fuel) {
    game_.store->Set(keys::currentLevel, level);
    game_.store->Set(keys::fuel, fuel);
    game_.store->Set(keys::currentmap, 2);
    game_.store->Set(keys::firstlogin_menu, 1);
    game_.store->Set(keys::PlayDateOld, "2024-01-01");
    ASSERT_TRUE(game_.engine.LoadScene("MENU"));
    Frames(1);
    const auto& daily = *Object("Canvas/DailyReward").GetComponent<DailyReward>();
    ASSERT_TRUE(RunUntil([&] { return daily.connection; }, 60));
  }
  template <class Pred>
  bool RunUntil(Pred done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) game_.Step();
    return done();
  }
  std::string Scene() const { return game_.engine.ActiveScene()->Name(); }
  bool IsMapScene(const std::string& name) const {
    for (const MapInfo& map : kMaps)
      if (map.scene == name) return true;
    return false;
  }
};

TEST_F(VersusMenu, EitherVersusControlRunsAMatchIntoAVersusRace) {
  for (const char* control : {"Canvas/Home/Versus", "Canvas/VsEntry/Search"}) {
    SCOPED_TRACE(control);
    Open(12, 3);
    EXPECT_FALSE(Object("Canvas/Home/Versus/Lock").ActiveSelf());
    EXPECT_TRUE(Object("Canvas/Home/Arena/Lock").ActiveSelf());
    Object("Canvas/VsEntry").SetActive(true);
    ASSERT_TRUE(Press(control));
    EXPECT_FALSE(Object("Canvas/VsEntry").ActiveSelf());
    EXPECT_TRUE(Object("Canvas/Versus").ActiveInHierarchy());
    EXPECT_TRUE(Object("Canvas/Versus/Rival/Searching").ActiveInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return Scene() != "MENU"; }, 30 * 18));
    EXPECT_TRUE(IsMapScene(Scene())) << Scene();
    EXPECT_EQ(game_.store->Get(keys::stage), kVersusStage);
    EXPECT_EQ(game_.store->Get(keys::fuel), 2);
    EXPECT_EQ(game_.store->Get(keys::currentmap), 2);
    // The race scene sets up a versus race on the career map's branch: one rival, as on
    // Alberta (only Sahara's branch adds a second).
    Frames(2);
    const auto* level = game_.engine.FindObjectOfType<LevelController>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->stage, kVersusStage);
    EXPECT_EQ(level->currentmap, 2);
    EXPECT_EQ(level->AiCars.size(), 1u);
  }
}

TEST_F(VersusMenu, BelowLevelTenBothButtonsAreLockedAndVersusStaysClosed) {
  Open(9, 3);
  EXPECT_TRUE(Object("Canvas/Home/Versus/Lock").ActiveSelf());
  EXPECT_TRUE(Object("Canvas/Home/Arena/Lock").ActiveSelf());
  ASSERT_TRUE(Press("Canvas/Home/Versus"));
  ASSERT_TRUE(Press("Canvas/Home/Arena"));
  Frames(30 * 15);
  EXPECT_EQ(Scene(), "MENU");
  EXPECT_FALSE(Object("Canvas/Versus").ActiveSelf());
  EXPECT_EQ(game_.store->Get(keys::fuel), 3);
}

TEST_F(VersusMenu, AtLevelFortyTheArenaButtonOpensTheArenaFree) {
  Open(40, 3);
  EXPECT_FALSE(Object("Canvas/Home/Arena/Lock").ActiveSelf());
  ASSERT_TRUE(Press("Canvas/Home/Arena"));
  Frames(2);
  EXPECT_EQ(Scene(), "ARENA");
  EXPECT_EQ(game_.store->Get(keys::fuel), 3);
}

}  // namespace
}  // namespace tdk::test
