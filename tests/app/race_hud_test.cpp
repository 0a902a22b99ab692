// The race's interface as a player reads it, on the real map scenes: the place agrees with
// the live standings all race long, the countdown shows one figure at a time, and the result
// panels name the outcome, the place, the prize and the finishing order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/physics.h"
#include "platform/engine/ui.h"
#include "platform/kit/kit.h"
#include "race/GameController.h"
#include "race/Leaderboard.h"
#include "race/Minimap.h"
#include "race/NNCar.h"
#include "race/RaceClock.h"
#include "race/RaceHud.h"
#include "state/keys.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class RaceHudTest : public GameWorld {
 protected:
  RaceHudTest() : GameWorld("race-hud", 7) {}

  // A career race in the language at `locale` of the settings' list.
  void CareerIn(int map, int stage, int locale = 0) {
    Career(map, stage);
    // The language tables are ready half a second in.
    Frames(20);
    ASSERT_TRUE(game_.localization.SetSelectedLocale(locale));
  }
  std::string Text(const std::string& path) {
    const auto* text = Object(path).GetComponent<ui::Text>();
    return text != nullptr ? text->text : "<no text>";
  }
  const GameObject* ShownPanel() {
    for (const char* panel : {"Canvas/Victory", "Canvas/Lose", "Canvas/GameOver"}) {
      const GameObject* o = game_.engine.FindByPath(panel);
      if (o != nullptr && o->ActiveSelf()) return o;
    }
    return nullptr;
  }
  // Steps until a result panel shows or `seconds` have passed; `each` runs after every frame.
  template <class Each>
  const GameObject* RunToResult(float seconds, Each each) {
    const int frames = static_cast<int>(seconds / game_.FrameTime());
    for (int i = 0; i < frames; ++i) {
      game_.Step();
      if (const GameObject* panel = ShownPanel()) return panel;
      each();
    }
    return nullptr;
  }
  // Steps until the player's car is on the grid.
  GameObject* PlayerCar() {
    for (int i = 0; i < 900 && game_.engine.FindWithTag("PlayerCar") == nullptr; ++i) game_.Step();
    return game_.engine.FindWithTag("PlayerCar");
  }
  // Leaves the player's car to the controls, with the gas let go and the handbrake held.
  void HoldOnTheGrid(GameObject& car) {
    car.GetComponent<kit::PlayerDriver>()->autopilot = false;
    game_.engine.FindWithTag("gasClick")->GetComponent<kit::TouchButton>()->pressed = false;
    game_.engine.FindWithTag("handbrake")->GetComponent<kit::TouchButton>()->pressed = true;
  }
  Leaderboard& Standings() {
    return *game_.engine.FindWithTag("leaderboard")->GetComponent<Leaderboard>();
  }
  bool Shown(const std::string& path) { return Object(path).ActiveInHierarchy(); }
  RaceClock& Clock() { return *Object("Finish").GetComponent<RaceClock>(); }
};

TEST_F(RaceHudTest, ThePlaceAgreesWithTheStandingsThroughAWholeRace) {
  CareerIn(0, 1);
  game_.engine.LoadScene("ISTANBUL");
  GameObject* car = PlayerCar();
  ASSERT_NE(car, nullptr);
  const NNCar* player = car->GetComponent<NNCar>();
  const ui::Text* label = game_.engine.FindWithTag("PlayerCarPosition")->GetComponent<ui::Text>();
  const Minimap& minimap = *Object("Canvas/Hud/Minimap").GetComponent<Minimap>();
  std::set<std::string> places;
  int frames = 0;
  float lastTime = -1.f;
  const GameObject* panel = RunToResult(240.f, [&] {
    SCOPED_TRACE(frames);
    const Leaderboard& standings = Standings();
    ASSERT_EQ(standings.car.size(), 7u) << "the player and six rivals";
    const RacePlace at = PlayerPlace(standings, player);
    ASSERT_GT(at.place, 0);
    ASSERT_EQ(standings.car[static_cast<std::size_t>(at.place - 1)].get(), player);
    const std::string shown = Text("Canvas/Hud/Readouts/Place");
    ASSERT_EQ(shown, std::to_string(at.place) + "/7");
    // Once the standings have ranked anyone, the label over the car says the same place.
    if (!label->text.empty()) {
      ASSERT_EQ(label->text, std::to_string(at.place));
    }
    places.insert(shown);
    // The race time runs on, as a stopwatch shows it.
    const float seconds = Clock().seconds;
    ASSERT_GE(seconds, lastTime);
    lastTime = seconds;
    ASSERT_EQ(Text("Canvas/Hud/Readouts/Time"), RaceTimeText(seconds));
    // On the minimap the player's dot is where the car is, and each rival has one.
    const Vec2 dot =
        Object("Canvas/Hud/Minimap/Player").GetComponent<ui::RectTransform>()->anchoredPosition;
    const Vec2 expected = minimap.MapPoint(car->transform().Position());
    ASSERT_NEAR(dot.x, expected.x, 1e-3f);
    ASSERT_NEAR(dot.y, expected.y, 1e-3f);
    ASSERT_LE(std::max(std::abs(dot.x), std::abs(dot.y)), 95.f) << "on the map";
    int rivalDots = 0;
    for (int i = 0; i < 6; ++i) rivalDots += Shown("Canvas/Hud/Minimap/Rival " + std::to_string(i));
    ASSERT_EQ(rivalDots, 6);
    ++frames;
  });
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Name(), "Victory");
  EXPECT_GT(frames, 600) << "a whole race was watched";
  EXPECT_TRUE(places.count("7/7") == 1 && places.count("1/7") == 1)
      << "from the back of the grid to the front";
  EXPECT_FALSE(Object("Canvas/Hud/Readouts").ActiveSelf()) << "the result panel takes over";
}

TEST_F(RaceHudTest, TheCountdownShowsOneFigureAtATime) {
  CareerIn(0, 1);
  game_.engine.LoadScene("ISTANBUL");
  game_.Step();
  for (int i = 0; i < 600 && !Object("Canvas/Countdown").ActiveSelf(); ++i) game_.Step();
  ASSERT_TRUE(Object("Canvas/Countdown").ActiveSelf());
  const std::vector<std::string> steps = {"3", "2", "1", "GO!"};
  std::vector<std::string> seen;
  int largest = 0;
  while (Object("Canvas/Countdown").ActiveSelf()) {
    const std::string shown = Text("Canvas/Countdown/Text");
    ASSERT_TRUE(std::find(steps.begin(), steps.end(), shown) != steps.end()) << shown;
    EXPECT_EQ(Text("Canvas/Countdown/Shadow"), shown);
    if (seen.empty() || seen.back() != shown) seen.push_back(shown);
    largest = std::max(largest, Object("Canvas/Countdown/Text").GetComponent<ui::Text>()->fontSize);
    game_.Step();
  }
  EXPECT_EQ(seen, steps) << "each figure once, in order, never two at once";
  EXPECT_GE(largest, 200) << "large, and growing";
  EXPECT_NE(game_.engine.FindWithTag("PlayerCar"), nullptr) << "the race started as it ended";
}

TEST_F(RaceHudTest, AWonRaceNamesTheVictoryThePlaceThePrizeAndTheOrderWithTheRivalsGaps) {
  CareerIn(0, 1);
  game_.engine.LoadScene("ISTANBUL");
  ASSERT_NE(PlayerCar(), nullptr);
  // Held here: the standings' object is put away with the race's interface at the end.
  const Leaderboard& standings = Standings();
  // The race time at which the test saw each racer's count of checkpoints rise.
  std::map<std::string, std::vector<float>> passed;
  auto note = [&] {
    for (const Ref<NNCar>& racer : standings.car) {
      if (!racer) continue;
      std::vector<float>& at = passed[racer->DriverName];
      while (at.size() < static_cast<std::size_t>(racer->checkpoints_passed))
        at.push_back(Clock().seconds);
    }
  };
  const GameObject* panel = RunToResult(240.f, note);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Name(), "Victory");
  note();
  game_.Step();
  EXPECT_EQ(Text("Canvas/Victory/Title"), "Victory");
  EXPECT_EQ(Text("Canvas/Victory/Place"), "1/7");
  EXPECT_EQ(Text("Canvas/Victory/Dollar"), "$1000") << "stage 1 pays 1000";
  EXPECT_EQ(Text("Canvas/Victory/PlaceCaption"), "PLACE");
  EXPECT_EQ(Text("Canvas/Victory/PrizeCaption"), "PRIZE");
  const auto order = Lines(Text("Canvas/Victory/Order"));
  const auto times = Lines(Text("Canvas/Victory/Times"));
  ASSERT_EQ(order.size(), 7u);
  ASSERT_EQ(times.size(), 7u);
  EXPECT_EQ(order[0], "1. » Duke");
  const NNCar* player = PlayerCar()->GetComponent<NNCar>();
  const RaceFinish* mine = Clock().FinishOf(player);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(times[0], RaceTimeText(mine->seconds));
  EXPECT_GT(mine->seconds, 20.f);
  const std::vector<float>& ours = passed["Duke"];
  for (std::size_t i = 1; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    const std::string prefix = std::to_string(i + 1) + ".   ";
    ASSERT_EQ(order[i].rfind(prefix, 0), 0u);
    const std::string name = order[i].substr(prefix.size());
    const auto racer = std::find_if(standings.car.begin(), standings.car.end(),
                                    [&](const Ref<NNCar>& r) { return r->DriverName == name; });
    ASSERT_NE(racer, standings.car.end());
    // Still on the road when the player won: its gap at the last checkpoint both passed, as
    // the test saw them pass (to a frame).
    const std::optional<float> gap = Clock().GapTo(racer->get(), player);
    ASSERT_TRUE(gap.has_value());
    EXPECT_EQ(times[i], RaceGapText(*gap));
    EXPECT_EQ(times[i].rfind('+', 0), 0u) << "behind the winner";
    const std::vector<float>& theirs = passed[name];
    const std::size_t shared = std::min(theirs.size(), ours.size());
    ASSERT_GT(shared, 0u);
    EXPECT_NEAR(*gap, theirs[shared - 1] - ours[shared - 1], game_.FrameTime() + 1e-3f);
  }
}

TEST_F(RaceHudTest, ALostRaceNamesTheDefeatAndTimesTheRivalsAhead) {
  CareerIn(0, 1, 2);  // in German
  game_.engine.LoadScene("ISTANBUL");
  GameObject* car = PlayerCar();
  ASSERT_NE(car, nullptr);
  // The player's car stays on the grid while the rivals race to the line.
  HoldOnTheGrid(*car);
  for (int i = 0; i < 30 * 240 && Clock().finishers.size() < 6; ++i) game_.Step();
  ASSERT_EQ(Clock().finishers.size(), 6u) << "every rival finished";
  ASSERT_EQ(ShownPanel(), nullptr);
  game_.engine.DeliverTrigger(*car, Object("Finish"), TriggerPhase::Enter);
  game_.Step();
  const GameObject* panel = ShownPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Name(), "Lose");
  EXPECT_EQ(Text("Canvas/Lose/Title"), "Niederlage");
  EXPECT_EQ(Text("Canvas/Lose/PlaceCaption"), "PLATZ");
  EXPECT_EQ(Text("Canvas/Lose/Place"), "7/7");
  EXPECT_EQ(Text("Canvas/Lose/Dollar"), "$200") << "the flat consolation for seventh";
  const auto order = Lines(Text("Canvas/Lose/Order"));
  const auto times = Lines(Text("Canvas/Lose/Times"));
  ASSERT_EQ(order.size(), 7u);
  ASSERT_EQ(times.size(), 7u);
  EXPECT_EQ(order[6], "7. » Duke");
  for (const std::string& time : times) EXPECT_NE(time, "–") << "every racer is over the line";
}

TEST_F(RaceHudTest, ARunOutTimeLimitNamesTheTimeOver) {
  CareerIn(0, 5, 1);  // a time trial, in Turkish
  game_.engine.LoadScene("ISTANBUL");
  GameObject* car = PlayerCar();
  ASSERT_NE(car, nullptr);
  HoldOnTheGrid(*car);
  EXPECT_TRUE(Object("Canvas/TimeLimit").ActiveSelf()) << "the trial's clock shows";
  const GameObject* panel = RunToResult(300.f, [] {});
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Name(), "GameOver");
  game_.Step();
  EXPECT_EQ(Text("Canvas/GameOver/Title"), "Süre doldu");
  EXPECT_EQ(Text("Canvas/GameOver/Place"), "1/1");
  EXPECT_EQ(Lines(Text("Canvas/GameOver/Times")), std::vector<std::string>{"–"})
      << "the player never reached the line";
}

TEST_F(RaceHudTest, TheKeysShowOnTheFirstRaceOnlyAndTellOfTheHeldGas) {
  const struct {
    int stage;
    bool shown;
  } cases[] = {{1, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    CareerIn(0, c.stage);
    game_.engine.LoadScene("ISTANBUL");
    game_.Step();  // the load takes effect at the end of the frame
    ASSERT_NE(PlayerCar(), nullptr);
    game_.Step();
    ASSERT_TRUE(Shown("VHK_Canvas/Controls")) << "the race is on";
    EXPECT_EQ(Shown("VHK_Canvas/Controls/KeysHint"), c.shown);
    // The gas pedal is held for the player, as the hint says.
    const GameObject* gas = game_.engine.FindWithTag("gasClick");
    ASSERT_NE(gas, nullptr);
    EXPECT_TRUE(gas->GetComponent<kit::TouchButton>()->pressed);
    if (!c.shown) continue;
    const std::string keys = Text("VHK_Canvas/Controls/KeysHint/Text");
    EXPECT_NE(keys.find("The gas stays down by itself."), std::string::npos) << keys;
    EXPECT_NE(keys.find("R back on the road"), std::string::npos) << keys;
  }
}

TEST(RaceTime, ReadsAsAStopwatch) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0.f, "0:00.0"},    {9.96f, "0:09.9"},  {59.99f, "0:59.9"}, {60.f, "1:00.0"},
               {65.35f, "1:05.3"}, {600.f, "10:00.0"}, {-3.f, "0:00.0"}};
  for (const auto& c : cases) EXPECT_EQ(RaceTimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace tdk::test
