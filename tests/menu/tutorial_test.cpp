/*
 * Plays the tutorial scene from its dialogue through the info panel to the practice run and its
 * finish, checking what is shown, voiced, stored and reported at each stage. The stages build on
 * each other: Open loads the scene, NextDialog moves the dialogue on, and ToPracticeRun goes
 * through all the lines and presses the start button. The fixture's helpers look objects up by
 * path, so the tests see the panels as a player does. Store and analytics last for a whole test,
 * while each Open begins a new run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/audio_source.h"
#include "tests/menu/first_run_world.h"

namespace tdk::test::firstrun {
namespace {

class TutorialScene : public FirstRunWorld {
 protected:
  void Open() {
    Start("tutorial");
    Frames(1);
  }
  // The button sits on the talk panel, which is hidden after the last line. From then on the
  // controller is called directly, so that surplus calls can be tested too.
  void NextDialog() {
    if (Shown("Canvas/TalkPanel/Next")) {
      Press("Canvas/TalkPanel/Next");
    } else {
      Call("Tutorial", "TutorialController", "NextDialog");
    }
  }
  void ToPracticeRun() {
    for (int i = 0; i < kLines; ++i) NextDialog();
    Press("Canvas/InfoPanel/StartTutorial");
  }
  std::string Line(int i) const { return "Canvas/TalkPanel/Line " + std::to_string(i); }
  /// The dialogue line on screen, -1 for none; fails when more than one is.
  int LineOnShow() const {
    int shown = -1;
    for (int i = 0; i < kLines; ++i) {
      if (!Shown(Line(i))) continue;
      EXPECT_EQ(shown, -1) << "two lines at once";
      shown = i;
    }
    return shown;
  }
  bool Animated(int i) const { return Object(Line(i)).GetComponent<Animation>()->Enabled(); }
  int Voiced(int i) const { return Object(Line(i)).GetComponent<AudioSource>()->playCount; }
  // Scans to the end, so the latest match wins. That matters where one test opens the scene
  // several times and the events of earlier runs are still listed.
  const AnalyticsEvent* LastEvent(std::string_view name) const {
    const AnalyticsEvent* found = nullptr;
    for (const AnalyticsEvent& e : analytics.Events())
      if (e.name == name) found = &e;
    return found;
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (const AnalyticsEvent& e : analytics.Events()) n += e.name == name ? 1 : 0;
    return n;
  }
  double Now() const { return engine->time().timeExact(); }
};

TEST_F(TutorialScene, DialogueRunsSixLinesWithTheNameThenTheInfoPanel) {
  store->Set(keys::name, std::string("Ayla"));
  Open();
  EXPECT_EQ(LineOnShow(), 0);
  EXPECT_TRUE(Animated(0));
  EXPECT_EQ(Voiced(0), 1);
  // The first line goes up before the name is read.
  EXPECT_EQ(Object(Line(1)).GetComponent<ui::Text>()->text, "");
  EXPECT_EQ(Tutorial().name, "Ayla");

  struct Step {
    int line;  // on show, -1 none
    bool dwell, figure0, figure1, figure2, talk, info;
  };
  const Step steps[] = {
      {1, true, true, false, true, true, false},     {2, false, true, false, true, true, false},
      {3, false, true, false, true, true, false},    {4, false, false, true, true, true, false},
      {5, false, false, true, true, true, false},    {-1, false, false, false, false, false, true},
      {-1, false, false, false, false, false, true}, {-1, false, false, false, false, false, true},
  };
  int press = 0;
  for (const Step& s : steps) {
    ++press;
    SCOPED_TRACE(press);
    NextDialog();
    EXPECT_EQ(Tutorial().dialogint, press);
    EXPECT_EQ(LineOnShow(), s.line);
    if (s.line >= 0) {
      EXPECT_EQ(Voiced(s.line), 1);
      for (int i = 0; i < kLines; ++i) EXPECT_EQ(Animated(i), i == s.line) << i;
    }
    EXPECT_EQ(Shown("Canvas/Dwell"), s.dwell);
    EXPECT_EQ(Shown("Figures/Figure 0"), s.figure0);
    EXPECT_EQ(Shown("Figures/Figure 1"), s.figure1);
    EXPECT_EQ(Shown("Figures/Figure 2"), s.figure2);
    EXPECT_EQ(Shown("Canvas/TalkPanel"), s.talk);
    EXPECT_EQ(Shown("Canvas/InfoPanel"), s.info);
    EXPECT_EQ(Object("RCanvas").GetComponent<ui::Canvas>()->Enabled(), s.info);
    EXPECT_EQ(Object(Line(1)).GetComponent<ui::Text>()->text, "Ayla");
  }
  // Holds after the surplus presses as well: no line was voiced a second time.
  for (int i = 0; i < kLines; ++i) EXPECT_EQ(Voiced(i), 1) << i;
}

TEST_F(TutorialScene, LinePositionOutsideTheLinesShowsNone) {
  Open();
  // Lines are numbered from 0, so kLines is the first position past the end; 1000 lies far beyond
  // it.
  for (int position : {kLines, 1000}) {
    SCOPED_TRACE(position);
    // SetField returns a value when it refuses the write, so an empty result means that the
    // position was set.
    ASSERT_FALSE(SetField(Tutorial(), "dialogint", Value(std::int64_t{position})).has_value());
    Call("Tutorial", "TutorialController", "GenerateDialog");
    EXPECT_EQ(LineOnShow(), -1);
  }
}

TEST_F(TutorialScene, ControlChecksStoreTheSchemeThatThePracticeStartReports) {
  struct Case {
    const char* check;  // nullptr: none chosen
    int scheme;
    int stored;
  };
  // The stored value starts damaged: the tutorial never reads it, so it cannot leak in.
  for (const Case& c :
       {Case{nullptr, 0, 42}, Case{"CheckTouchScreen", 0, 0}, Case{"CheckGyro", 1, 1},
        Case{"CheckSteeringWheel", 2, 2}, Case{"CheckJoystick", 3, 3}}) {
    SCOPED_TRACE(c.check ? c.check : "none");
    store->Set(keys::checkint, 42);
    Open();
    for (int i = 0; i < kLines; ++i) NextDialog();
    if (c.check != nullptr) {
      // Chooses scheme 3 first, so that the check under test is a change. Touch has scheme 0,
      // which is also the starting value and would otherwise prove nothing.
      Press("Canvas/InfoPanel/CheckJoystick");
      Press(std::string("Canvas/InfoPanel/") + c.check);
    }
    EXPECT_EQ(Tutorial().checkint, c.scheme);
    // With no check pressed, the 42 stays in the store while the start reports scheme 0. The
    // races' own key, chosecontrol, is not written in either case.
    EXPECT_EQ(store->Get(keys::checkint), c.stored);
    EXPECT_EQ(store->Get(keys::chosecontrol), 0);
    Press("Canvas/InfoPanel/StartTutorial");
    const AnalyticsEvent* start = LastEvent("StartTutorial");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->value, static_cast<float>(c.scheme));
  }
}

TEST_F(TutorialScene, PracticeRunStartsTheCarsAndExplainsTheTouchControlsTwoSecondsOn) {
  Open();
  ToPracticeRun();
  const double started = Now();
  EXPECT_TRUE(Shown("Practice/Track"));
  EXPECT_TRUE(Shown("Practice/PlayerCar"));
  EXPECT_TRUE(Shown("Canvas/InfoButton"));
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(Object("Practice/Rivals/Rival " + std::to_string(i))
                    .GetComponent<kit::AiDriver>()
                    ->Enabled());
  GameObject& car = Object("Practice/PlayerCar");
  EXPECT_TRUE(car.GetComponent<kit::PlayerDriver>()->Enabled());

  engine->input().SetKey("W", true);
  // Half a second of driving: enough to gain speed, well short of the two seconds after which the
  // explanation appears.
  Frames(15);
  EXPECT_GT(car.GetComponent<kit::Vehicle>()->Speed(), 0.f);
  EXPECT_FALSE(Shown("Canvas/TouchInfo"));
  ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/TouchInfo"); }, 3 * 30));
  // The panel can only appear on a frame, so it may be up to one frame off the two seconds.
  EXPECT_NEAR(Now() - started, 2.0, kFrame + 1e-4);
  EXPECT_FALSE(car.GetComponent<kit::PlayerDriver>()->Enabled());
  // Held: the throttle the driver left on the car is gone.
  EXPECT_EQ(car.GetComponent<kit::Vehicle>()->input.throttle, 0.f);

  Press("Canvas/TouchInfo/Close");
  EXPECT_FALSE(Shown("Canvas/TouchInfo"));
  EXPECT_TRUE(car.GetComponent<kit::PlayerDriver>()->Enabled());
  // The key is still held down, so the driver, once enabled again, brings the throttle back to 1
  // without a new press.
  Frames(3);
  EXPECT_EQ(car.GetComponent<kit::Vehicle>()->input.throttle, 1.f);
}

TEST_F(TutorialScene, InfoPanelPausesThePracticeRunAndTheMenuRunsAgain) {
  Open();
  ToPracticeRun();
  engine->input().SetKey("W", true);
  // A third of a second, so the explanation due after two seconds is still pending when the pause
  // begins.
  Frames(10);
  Press("Canvas/InfoButton/Open");
  EXPECT_TRUE(Shown("Canvas/InfoPanelGame"));
  EXPECT_EQ(engine->time().timeScale(), 0.f);
  GameObject& car = Object("Practice/PlayerCar");
  const Vec3 held = car.transform().Position();
  const double paused = Now();
  // Five seconds' worth of frames, longer than the whole delay. At time scale 0 they add nothing
  // to game time, which is why time and position are compared exactly.
  Frames(5 * 30);
  EXPECT_EQ(Now(), paused);
  EXPECT_EQ(car.transform().Position(), held);
  EXPECT_FALSE(Shown("Canvas/TouchInfo")) << "the delayed explanation waits in game time";

  Press("Canvas/InfoPanelGame/Close");
  EXPECT_FALSE(Shown("Canvas/InfoPanelGame"));
  EXPECT_EQ(engine->time().timeScale(), 1.f);
  ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/TouchInfo"); }, 3 * 30));
  EXPECT_NE(car.transform().Position(), held);

  // Leaving from the open panel must not carry the pause into the menu.
  Press("Canvas/InfoButton/Open");
  Press("Canvas/InfoPanelGame/Menu");
  Frames(1);
  EXPECT_EQ(SceneName(), "MENU");
  EXPECT_EQ(engine->time().timeScale(), 1.f);
}

TEST_F(TutorialScene, EighthBoxEndsTheRunAndTheOthersOnlySound) {
  Open();
  ToPracticeRun();
  GameObject& car = Object("Practice/PlayerCar");
  AudioSource& sound = *car.GetComponent<AudioSource>();

  // The cone stands for anything that is not a box: touching it is neither counted nor sounded,
  // and it stays in place.
  engine->DeliverTrigger(car, Object("Practice/Cone"), TriggerPhase::Enter);
  EXPECT_EQ(Car().boxint, 0);
  EXPECT_EQ(sound.playCount, 0);
  EXPECT_TRUE(Shown("Practice/Cone"));

  for (int box = 1; box <= kBoxes; ++box) {
    SCOPED_TRACE(box);
    const std::string path = "Practice/Boxes/Box " + std::to_string(box - 1);
    // The contact is delivered directly, so the count does not depend on how the car drives.
    engine->DeliverTrigger(car, Object(path), TriggerPhase::Enter);
    const bool last = box == kBoxes;
    EXPECT_FALSE(Shown(path));
    EXPECT_EQ(Car().boxint, box);
    EXPECT_EQ(sound.playCount, box);
    EXPECT_EQ(Shown("Canvas/FinPanel"), last);
    // The last box is sounded like the others, then the car itself disappears as the final panel
    // opens.
    EXPECT_EQ(Shown("Practice/PlayerCar"), !last);
    EXPECT_EQ(Count("FinishTutorial"), last ? 1 : 0);
  }
  EXPECT_EQ(LastEvent("FinishTutorial")->value, 8.f);
}

}  // namespace
}  // namespace tdk::test::firstrun
