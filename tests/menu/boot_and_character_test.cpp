/*
 * Runs the boot and character scenes frame by frame and checks the scene reached, the objects
 * shown, the stored values and the analytics events. Each test writes the store before it calls
 * Start, because the scenes take their values from it as they start. Start makes a new engine
 * while the store lives on, so a second Start in one test acts as the next launch of the game.
 * Presses and typing go through the scene's own controls, and a scene change shows only after a
 * further frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "tests/menu/first_run_world.h"

namespace tdk::test::firstrun {
namespace {

using Boot = FirstRunWorld;
using CharacterScreen = FirstRunWorld;

// The caption and colour the character screen must show for one driver.
struct DriverLook {
  const char* text;
  Color color;
};
// The position in this table is the stored driver index, so the order matters and there must be
// kDrivers entries: the tests index it with 0 to 3.
const DriverLook kLooks[] = {
    {"FAST DRIVER FAST DRIVER FAST DRIVER FAST DRIVER ", {255, 224, 0, 255}},
    {"BRAVE DRIVER BRAVE DRIVER BRAVE DRIVER BRAVE DRIVER ", {255, 172, 229, 255}},
    {"PUNK DRIVER PUNK DRIVER PUNK DRIVER PUNK DRIVER ", {0, 255, 217, 255}},
    {"GHOST DRIVER GHOST DRIVER GHOST DRIVER GHOST DRIVER ", {100, 255, 0, 255}},
};

// The wait is measured in engine time, from the frame that begins it to the one that shows the
// loading object. The 180 frames allowed must outlast the longest wait, or RunUntil gives up
// first.
TEST_F(Boot, WaitsOneToFiveSecondsThenLoadsTheNextScreenInTheBackground) {
  struct Case {
    int first;
    const char* target;
  };
  // Only 0 leads to the character screen. The 7 shows that the other branch is taken for more than
  // just 1.
  for (const Case& c : {Case{0, "character"}, Case{1, "MENU"}, Case{7, "MENU"}}) {
    // Whole milliseconds, so that waits which differ only by rounding count as one and the size
    // tells how many different waits were drawn.
    std::set<long> waitsMs;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << "first " << c.first << " seed " << seed);
      store->Set(keys::first, c.first);
      Start("boot", seed);
      Frames(1);  // the frame of the Start that begins the wait
      const double begun = engine->time().timeExact();
      ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/Loading"); }, 6 * 30));
      const double waited = engine->time().timeExact() - begun;
      EXPECT_GE(waited, 1.0 - 1e-4);
      // The end of the wait can only be seen on a frame, so it may come up to one frame after the
      // 5 seconds.
      EXPECT_LE(waited, 5.0 + kFrame + 1e-4);
      waitsMs.insert(std::lround(waited * 1000));

      // In the background: the boot screen stays up while the next one loads.
      EXPECT_FALSE(Shown("Canvas/TTS"));
      EXPECT_EQ(SceneName(), "boot");
      EXPECT_EQ(Object("Boot").GetComponent<loading>()->first, c.first);
      ASSERT_TRUE(RunUntil([&] { return SceneName() != "boot"; }, 5));
      EXPECT_EQ(SceneName(), c.target);
    }
    EXPECT_GT(waitsMs.size(), 1u) << "the wait is drawn afresh each boot";
  }
}

// The bar is cut into queued + 1 equal pieces, one for each preload and the last for the scene.
// With 3 preloads a piece is 0.25: the bar climbs to 0.75, holds there while the title stays, then
// moves on below 1. With none it holds at 0.
TEST_F(Boot, BarFollowsThePreloadsThenTheSceneLoadAndHoldsWhileTheTitleStays) {
  for (int queued : {0, 3}) {
    SCOPED_TRACE(queued);
    // Start is not used here, because the preloads must be queued on the new engine before the
    // boot scene is loaded.
    CreateEngine().random().Seed(1);
    int ran = 0;
    for (int i = 0; i < queued; ++i) engine->AddPreload([&ran] { ++ran; });
    engine->LoadScene("boot");
    Frames(1);
    // Both references point into the boot scene. They may be read only while that scene is up,
    // which is why the later loop tests the scene name before each read.
    const loading& boot = *Object("Boot").GetComponent<loading>();
    const ui::Image& bar = *Object("Canvas/Bar").GetComponent<ui::Image>();
    const float piece = 1.f / static_cast<float>(queued + 1);

    // A preload a frame, then the bar holds: the title's wait is no loading.
    for (int frame = 1; !Shown("Canvas/Loading"); ++frame) {
      ASSERT_LT(frame, 6 * 30);
      Frames(1);
      EXPECT_EQ(ran, std::min(frame, queued));
      EXPECT_FLOAT_EQ(boot.progress, static_cast<float>(ran) * piece);
      EXPECT_FLOAT_EQ(bar.fillAmount, boot.progress);
    }
    EXPECT_EQ(ran, queued);

    // The scene's own load carries the last piece, up to its activation.
    float before = boot.progress;
    while (SceneName() == "boot") {
      EXPECT_FLOAT_EQ(bar.fillAmount, boot.progress);
      EXPECT_GE(boot.progress, before);
      EXPECT_LT(boot.progress, 1.f);
      before = boot.progress;
      Frames(1);
    }
    // Uses the copy taken on the last boot frame, since the component is gone with its scene by
    // now.
    EXPECT_GT(before, static_cast<float>(queued) * piece) << "the scene's load showed";
  }
}

TEST_F(Boot, ShowsOneTitleOfThoseAuthored) {
  for (int count : {0, 1, 3}) {
    // Must be set before Start, as the scene builder reads it when the scene loads.
    titles = count;
    std::set<std::string> picked;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
      Start("boot", seed);
      int shown = 0;
      for (const auto& title : Object("Canvas/Titles").Children()) {
        if (title->ActiveSelf()) {
          ++shown;
          picked.insert(title->Name());
        }
      }
      EXPECT_EQ(shown, std::min(count, 1)) << count;
    }
    // With three titles, eight seeds must pick at least two different ones. With none or one the
    // set cannot grow past one name, so both sides are false.
    EXPECT_EQ(picked.size() > 1, count > 1) << count;
  }
}

// While first is 0 the screen overwrites the three values with 100, 1 and 1. Once it is 1 the
// stored 5, 7 and 3 stay.
TEST_F(CharacterScreen, LaysDownTheStartingValuesAtEachStartUntilConfirmed) {
  struct Case {
    int first;
    float maxExp;
    int level;
    int menuLevel;
  };
  for (const Case& c : {Case{0, 100.f, 1, 1}, Case{1, 5.f, 7, 3}}) {
    SCOPED_TRACE(c.first);
    store->Set(keys::first, c.first);
    store->Set(keys::name, std::string("Ayla"));
    // Nothing is confirmed between the two rounds, so the second start must lay the values down
    // again over the ones written here.
    for (int start = 0; start < 2; ++start) {
      store->Set(keys::maxExp, 5.f);
      store->Set(keys::currentLevel, 7);
      store->Set(keys::menuLevel, 3);
      Start("character");
      Frames(1);
      EXPECT_EQ(store->Get(keys::maxExp), c.maxExp);
      EXPECT_EQ(store->Get(keys::currentLevel), c.level);
      EXPECT_EQ(store->Get(keys::menuLevel), c.menuLevel);
      EXPECT_EQ(Object("Canvas/Name").GetComponent<ui::InputField>()->text, "Ayla");
      EXPECT_EQ(Screen().name, "Ayla");
    }
  }
}

TEST_F(CharacterScreen, ArrowsWrapRoundTheDriversAndStoreEachPress) {
  struct Case {
    int from;
    const char* arrow;
    int to;
  };
  // Covers both wraps, 3 to 0 and 0 to 3, beside plain steps. The new index is in the store after
  // the press alone, without Continue.
  for (const Case& c : {Case{0, "Right", 1}, Case{2, "Right", 3}, Case{3, "Right", 0},
                        Case{0, "Left", 3}, Case{3, "Left", 2}, Case{1, "Left", 0}}) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.arrow);
    store->Set(keys::charint, c.from);
    Start("character");
    Frames(1);
    EXPECT_EQ(Object("Canvas/DriverText").GetComponent<ui::Text>()->text, kLooks[c.from].text);
    Press(std::string("Canvas/") + c.arrow);
    EXPECT_EQ(Screen().charint, c.to);
    EXPECT_EQ(store->Get(keys::charint), c.to);
    for (int i = 0; i < kDrivers; ++i)
      EXPECT_EQ(Shown("Drivers/Driver " + std::to_string(i)), i == c.to) << i;
    const ui::Text& text = *Object("Canvas/DriverText").GetComponent<ui::Text>();
    EXPECT_EQ(text.text, kLooks[c.to].text);
    EXPECT_EQ(text.color, kLooks[c.to].color);
  }
}

TEST_F(CharacterScreen, DamagedDriverIndexReadsAsTheFirstDriver) {
  // 4 is the first index past the end. INT_MIN and INT_MAX would overflow if an arrow stepped from
  // them unchecked.
  for (int damaged : {4, 99, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(damaged);
    store->Set(keys::charint, damaged);
    Start("character");
    Frames(1);
    EXPECT_EQ(Screen().charint, 0);
    for (int i = 0; i < kDrivers; ++i)
      EXPECT_EQ(Shown("Drivers/Driver " + std::to_string(i)), i == 0) << i;
    EXPECT_EQ(Object("Canvas/DriverText").GetComponent<ui::Text>()->text, kLooks[0].text);
    Press("Canvas/Left");
    EXPECT_EQ(store->Get(keys::charint), 3);
  }
  // The same values set on the field from outside.
  struct Case {
    int value;
    const char* arrow;
    int to;
  };
  // Setting the field skips the check made at the start, so the arrows must cope alone. From
  // INT_MAX, Right gives 0 as it does from the last driver, and Left gives 3.
  for (const Case& c : {Case{INT_MAX, "Right", 0}, Case{INT_MAX, "Left", 3}, Case{4, "Left", 3}}) {
    SCOPED_TRACE(testing::Message() << c.value << " " << c.arrow);
    ASSERT_FALSE(SetField(Screen(), "charint", Value(c.value)).has_value());
    Press(std::string("Canvas/") + c.arrow);
    EXPECT_EQ(store->Get(keys::charint), c.to);
    EXPECT_TRUE(Shown("Drivers/Driver " + std::to_string(c.to)));
  }
}

TEST_F(CharacterScreen, ConfirmOpensTheTutorialOnceAndTheMenuLater) {
  struct Case {
    int first;
    const char* storedName;
    const char* typed;
    const char* scene;
    const char* nameAfter;
  };
  // A new player goes to the tutorial even with an empty name. For a returning player the typed
  // "New" is dropped and "Old" stays.
  for (const Case& c : {Case{0, "", "Ayla", "tutorial", "Ayla"}, Case{0, "", "", "tutorial", ""},
                        Case{1, "Old", "New", "MENU", "Old"}}) {
    SCOPED_TRACE(testing::Message() << c.first << " '" << c.typed << "'");
    store->Set(keys::first, c.first);
    store->Set(keys::name, std::string(c.storedName));
    store->Set(keys::charint, 2);
    // The event log carries over from case to case, so the one new event is counted from here.
    const std::size_t before = analytics.Events().size();
    Start("character");
    Frames(1);
    Object("Canvas/Name").GetComponent<ui::InputField>()->TypeAndSubmit(c.typed);
    // Two presses in one frame: the second must not send a new player past the tutorial.
    Press("Canvas/Continue");
    Press("Canvas/Continue");
    EXPECT_EQ(store->Get(keys::first), 1);
    EXPECT_EQ(store->Get(keys::name), c.nameAfter);
    ASSERT_EQ(analytics.Events().size(), before + 1);
    EXPECT_EQ(analytics.Events().back().name, "SelectCharacter :2");
    EXPECT_FALSE(analytics.Events().back().value.has_value());
    // The load waits for the next frame, so both presses reach the character screen.
    Frames(1);
    EXPECT_EQ(SceneName(), c.scene);
  }
}

TEST_F(CharacterScreen, FreshInstallationRunsBootCharacterTutorialMenu) {
  Start("boot");
  ASSERT_TRUE(RunUntil([&] { return SceneName() == "character"; }, 6 * 30 + 5));
  Frames(1);
  Object("Canvas/Name").GetComponent<ui::InputField>()->TypeAndSubmit("Ayla");
  Press("Canvas/Right");
  Press("Canvas/Continue");
  Frames(2);
  ASSERT_EQ(SceneName(), "tutorial");
  // One call for each line of the talk, to come to its end before the practice run is started.
  for (int i = 0; i < kLines; ++i) Call("Tutorial", "TutorialController", "NextDialog");
  Press("Canvas/InfoPanel/StartTutorial");
  Press("Canvas/InfoButton/Open");
  Press("Canvas/InfoPanelGame/Menu");
  Frames(1);
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_EQ(store->Get(keys::first), 1);
  EXPECT_EQ(store->Get(keys::name), "Ayla");
  EXPECT_EQ(store->Get(keys::charint), 1);
  EXPECT_EQ(store->Get(keys::currentLevel), 1);
  EXPECT_EQ(store->Get(keys::menuLevel), 1);
  EXPECT_EQ(store->Get(keys::maxExp), 100.f);

  // The next boot goes straight to the menu.
  Start("boot");
  // The store still holds first as 1 from the run above, and that sends this boot past the
  // character screen.
  ASSERT_TRUE(RunUntil([&] { return SceneName() != "boot"; }, 6 * 30 + 5));
  EXPECT_EQ(SceneName(), "MENU");
}

}  // namespace
}  // namespace tdk::test::firstrun
