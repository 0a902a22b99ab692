/*
 * Runs races frame by frame through FlowWorld and checks what the race flow does to the scene: the
 * start sequence, pausing, the race end with its replay, restarts, effects and handling. Store
 * keys and `setup` must be written before Start, because the scene is built from them while it
 * loads. After that a test waits for a visible state, such as the rival copies or the tagged
 * player car, and then acts through Flow(). Store, analytics, adverts and handling carry over from
 * one Start to the next within a test, so rows compare against a count taken beforehand or reset
 * the value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/post_process_volume.h"
#include "tests/race/flow_world.h"

namespace tdk::test::flow {
namespace {

using RaceFlow = FlowWorld;

// Game time in seconds, not the unscaled clock the adverts run on. The start sequence is measured
// on it because a pause has to hold that sequence.
double Now(const Engine& e) { return e.time().timeExact(); }

// The garage holds three cars, so index 9 is out of range and the race falls back to index 0. Only
// the spawned car changes: both the flow's field and the stored key must still read 9.
TEST_F(RaceFlow, AStoredCarPastTheListRacesWithTheFirstCar) {
  store->Set(keys::selectCar, 9);
  Start("ISTANBUL");
  RunToRaceStart();
  GameObject* player = engine->FindWithTag("PlayerCar");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Name(), "Car 0(Clone)");
  EXPECT_EQ(Flow().selectCar, 9);
  EXPECT_EQ(store->Get(keys::selectCar), 9) << "the garage's choice is left as stored";
}

// Follows the racers panel start in two stages: the rivals parked on the grid with their drivers
// off, then everything released in the step that brings in the player's car.
TEST_F(RaceFlow, StartSequenceCopiesTheRosterAndReleasesItWithThePlayer) {
  store->Set(keys::selectCar, 1);
  Start("ISTANBUL");
  EXPECT_FALSE(Object("VHK_Canvas").ActiveSelf());
  EXPECT_TRUE(Object("Canvas/RacersPanel").ActiveSelf());
  GameObject& rivals = Object("AICars");
  // The copies under AICars are the first visible sign that the grid has been filled; the panel is
  // still up at this point, and no player car is needed yet.
  ASSERT_TRUE(RunUntil([&] { return !rivals.Children().empty(); }));

  // On the grid: copies in roster order at their spawn points, waiting with drivers off.
  const std::vector<std::string> names{"Car 2(Clone)", "Car 0(Clone)", "Car 1(Clone)"};
  ASSERT_EQ(rivals.Children().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    GameObject& copy = *rivals.Children()[i];
    GameObject& spawn = Object("SpawnPoints/Spawn " + std::to_string(i));
    EXPECT_EQ(copy.Name(), names[i]);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.transform().Position(), spawn.transform().Position());
    EXPECT_EQ(copy.transform().Rotation(), spawn.transform().Rotation());
    EXPECT_FALSE(copy.GetComponent<kit::AiDriver>()->Enabled());
  }
  // The rostered templates have their drivers off as well, not just the copies. Car 3 is in the
  // pool of four but not in the roster {2, 0, 1}, so its driver stays on.
  for (int pool : {0, 1, 2})
    EXPECT_FALSE(
        Object("Cars/Car " + std::to_string(pool)).GetComponent<kit::AiDriver>()->Enabled());
  EXPECT_TRUE(Object("Cars/Car 3").GetComponent<kit::AiDriver>()->Enabled());

  RunToRaceStart();
  // The scene builder leaves the name board hidden, the flag shown and NNCar disabled, so each of
  // these checks sees a real change made by the release.
  for (const auto& copy : rivals.Children()) {
    EXPECT_EQ(copy->Tag(), "Car");
    EXPECT_TRUE(copy->FindChild("Name/Board")->ActiveSelf());
    EXPECT_FALSE(copy->FindChild("Name/Flag")->ActiveSelf());
    EXPECT_TRUE(copy->GetComponent<NNCar>()->Enabled());
    EXPECT_TRUE(copy->GetComponent<kit::AiDriver>()->Enabled());
  }
  GameObject* player = engine->FindWithTag("PlayerCar");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Name(), "Car 1(Clone)");
  // The garage template carries an AI driver, which the player's copy must lose, or the computer
  // would steer it too. Of its children only the one tagged BlipperCar is hidden; the body stays
  // visible.
  EXPECT_EQ(player->GetComponent<kit::AiDriver>(), nullptr);
  EXPECT_FALSE(player->FindChild("Blip")->ActiveSelf());
  EXPECT_TRUE(player->FindChild("Body")->ActiveSelf());

  EXPECT_TRUE(Object("VHK_Canvas").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/Countdown").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/RacersPanel").ActiveSelf());
  GameObject& rig = Object("VHKCam");
  EXPECT_FALSE(rig.GetComponent<firstCamAnim>()->Enabled());
  EXPECT_FALSE(rig.GetComponent<kit::RigAnimation>()->Enabled());
  EXPECT_TRUE(rig.GetComponent<kit::ChaseCamera>()->Enabled());
  EXPECT_TRUE(Object("Leaderboard").GetComponentByName("Leaderboard")->Enabled());
  EXPECT_EQ(Object("PositionLabel").GetComponent<CamFollow>()->moveto.get(), player);
  EXPECT_TRUE(Object("VHK_Canvas").GetComponent<kit::ReplayRecorder>()->IsRecording());
  // Comparing the whole list, not just its last entry, also proves that the start vibrates and
  // requests a collection slice exactly once.
  EXPECT_EQ(engine->application().Vibrations(), std::vector<int>{550});
  EXPECT_EQ(engine->application().GcSlices(), std::vector<std::int64_t>{3'000'000});
}

// With no rivals there are no copies to wait for, yet the countdown, camera hand-over, recording
// and vibration must still happen. A step that hung on a first rival would stall the race here.
TEST_F(RaceFlow, EmptyRosterStillRunsTheWholeStart) {
  setup.roster = {};
  Start("NEWYORK");
  RunToRaceStart();
  EXPECT_TRUE(Object("AICars").Children().empty());
  EXPECT_FALSE(Object("Canvas/Countdown").ActiveSelf());
  EXPECT_TRUE(Object("VHKCam").GetComponent<kit::ChaseCamera>()->Enabled());
  EXPECT_TRUE(Object("VHK_Canvas").GetComponent<kit::ReplayRecorder>()->IsRecording());
  EXPECT_EQ(engine->application().Vibrations(), std::vector<int>{550});
}

// The panel stays up for a random 3.5 to 5.5 s and the countdown then takes a fixed 4.2 s. States
// are only seen at frame ends, which is why a bound may be off by one frame, and 1e-4 absorbs
// rounding.
TEST_F(RaceFlow, RacersPanelThenCountdownTimingAndAPauseHoldsIt) {
  std::set<long> panelMs;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    Start("ISTANBUL");
    engine->random().Seed(seed);
    ASSERT_TRUE(RunUntil([&] { return !Object("AICars").Children().empty(); }));
    const double created = Now(*engine);
    GameObject& panel = Object("Canvas/RacersPanel");
    ASSERT_TRUE(RunUntil([&] { return !panel.ActiveSelf(); }));
    const double countdown = Now(*engine);
    EXPECT_TRUE(Object("Canvas/Countdown").ActiveSelf());
    EXPECT_TRUE(Object("VHKCam").GetComponent<firstCamAnim>()->Enabled());
    EXPECT_TRUE(Object("VHKCam").GetComponent<kit::RigAnimation>()->Enabled());
    ASSERT_TRUE(RunUntil([&] { return engine->FindWithTag("PlayerCar") != nullptr; }));
    const double start = Now(*engine);

    EXPECT_GE(countdown - created, 3.5 - 1e-4) << seed;
    EXPECT_LE(countdown - created, 5.5 + kFrame + 1e-4) << seed;
    EXPECT_NEAR(start - countdown, 4.2, kFrame + 1e-4) << seed;
    // Whole milliseconds make the lengths comparable as set entries, so two draws count as
    // different only if they differ visibly.
    panelMs.insert(std::lround((countdown - created) * 1000));
  }
  EXPECT_GT(panelMs.size(), 1u) << "the racers panel time is drawn afresh each race";

  Start("ISTANBUL");
  ASSERT_TRUE(RunUntil([&] { return !Object("AICars").Children().empty(); }));
  Flow().Pause();
  // 300 frames are 10 s, longer than the 9.7 s that the longest panel time and the countdown take
  // together. A sequence that ignored the pause would have produced the player's car by now.
  Frames(300);
  EXPECT_TRUE(Object("Canvas/RacersPanel").ActiveSelf());
  EXPECT_EQ(engine->FindWithTag("PlayerCar"), nullptr);
  Flow().Continue();
  // The limit is the longest possible remainder, 9.7 s or some 291 frames, plus three for slack,
  // so the sequence has to resume where it stopped instead of taking extra time.
  EXPECT_TRUE(RunUntil([&] { return engine->FindWithTag("PlayerCar") != nullptr; },
                       static_cast<int>((5.5 + 4.2) * 30) + 3));
}

// The intro start replaces the racers panel with shots: two are hidden and the third shown for 5
// s, then the set flips as the countdown appears. Unlike the panel start, the rig animation stays
// off and recording begins only 10.2 s after the race start.
TEST_F(RaceFlow, IntroStartShowsTheShotsAndRecordsLater) {
  setup.intro = true;
  Start("SAHARA");
  EXPECT_FALSE(Object("VHK_Canvas").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/RacersPanel").ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return !Object("AICars").Children().empty(); }));
  EXPECT_FALSE(Object("Intro/Shot 0").ActiveSelf());
  EXPECT_FALSE(Object("Intro/Shot 1").ActiveSelf());
  EXPECT_TRUE(Object("Intro/Shot 2").ActiveSelf());
  const double shots = Now(*engine);

  GameObject& countdown = Object("Canvas/Countdown");
  ASSERT_TRUE(RunUntil([&] { return countdown.ActiveSelf(); }));
  EXPECT_NEAR(Now(*engine) - shots, 5.0, kFrame + 1e-4);
  EXPECT_TRUE(Object("Intro/Shot 0").ActiveSelf());
  EXPECT_FALSE(Object("Intro/Shot 2").ActiveSelf());
  EXPECT_TRUE(Object("VHKCam").GetComponent<firstCamAnim>()->Enabled());
  EXPECT_FALSE(Object("VHKCam").GetComponent<kit::RigAnimation>()->Enabled());

  RunToRaceStart();
  const double start = Now(*engine);
  auto* recorder = Object("VHK_Canvas").GetComponent<kit::ReplayRecorder>();
  EXPECT_FALSE(countdown.ActiveSelf());
  EXPECT_TRUE(Object("VHK_Canvas").ActiveSelf());
  EXPECT_TRUE(Object("VHKCam").GetComponent<kit::ChaseCamera>()->Enabled());
  EXPECT_EQ(engine->application().Vibrations(), std::vector<int>{550});
  EXPECT_FALSE(recorder->IsRecording());
  ASSERT_TRUE(RunUntil([&] { return recorder->IsRecording(); }));
  // Two frames of tolerance, because RunToRaceStart runs one more frame after the car appears and
  // `start` is read only then.
  EXPECT_NEAR(Now(*engine) - start, 10.2, 2 * kFrame + 1e-4);
}

// The delayed recording is still pending when the race ends. The wait runs past its 10.2 s mark to
// show that it does not begin and displace the playback.
TEST_F(RaceFlow, IntroRaceEndedBeforeRecordingKeepsItsPlayback) {
  setup.intro = true;
  Start("SAHARA");
  RunToRaceStart();
  Flow().GameOver();
  Frames(static_cast<int>(10.2 * 30) + 5);
  EXPECT_FALSE(Object("VHK_Canvas").GetComponent<kit::ReplayRecorder>()->IsRecording());
}

// Each row ends the race one way and then calls all three endings, its own included. Of those four
// calls only the first may count: one event, one result panel and one CloseUI.
TEST_F(RaceFlow, RaceEndShowsOnlyTheFirstResult) {
  using End = void (GameController::*)();
  struct Case {
    End first;
    const char* event;
    const char* panel;
  };
  const Case cases[] = {
      {&GameController::Victory, "Victory", "Canvas/Victory"},
      {&GameController::Lose, "Lose", "Canvas/Lose"},
      {&GameController::GameOver, "GameOver", "Canvas/GameOver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    Start("ISTANBUL");
    RunToRaceStart();
    const std::size_t before = analytics.Events().size();
    GameController& flow = Flow();
    (flow.*c.first)();
    flow.Victory();
    flow.Lose();
    flow.GameOver();

    ASSERT_EQ(analytics.Events().size(), before + 1);
    EXPECT_EQ(analytics.Events().back().name, c.event);
    EXPECT_EQ(analytics.Events().back().value, 1.f);
    for (const char* panel : {"Canvas/Victory", "Canvas/Lose", "Canvas/GameOver"})
      EXPECT_EQ(Object(panel).ActiveSelf(), std::string_view(panel) == c.panel) << panel;
    EXPECT_TRUE(flow.go);
    EXPECT_EQ(StageSetup().closed, 1);
    // The buttons are set as if the player had let go of the gas and pulled the handbrake, so the
    // car is braked while the replay runs.
    EXPECT_FALSE(Object("VHK_Canvas/Gas").GetComponent<kit::TouchButton>()->pressed);
    EXPECT_TRUE(Object("VHK_Canvas/Handbrake").GetComponent<kit::TouchButton>()->pressed);
    EXPECT_TRUE(Object("VHK_Canvas").GetComponent<kit::ReplayRecorder>()->IsPlaying());
    EXPECT_FALSE(Object("FinObj").ActiveSelf());
    EXPECT_EQ(Object("VHKCam").GetComponent<kit::ChaseCamera>()->mode, 2);
    // Only the Canvas component is switched off, not its object, because the recorder that is
    // playing sits on the same object.
    EXPECT_FALSE(Object("VHK_Canvas").GetComponent<ui::Canvas>()->Enabled());
    EXPECT_FALSE(Object("Canvas/Timer").GetComponent<ui::Text>()->Enabled());
  }
}

TEST_F(RaceFlow, InterstitialFromLevelThreeOncePerScene) {
  struct Case {
    int level;
    std::size_t shows;
  };
  for (const Case c : {Case{2, 0}, Case{3, 1}}) {
    SCOPED_TRACE(c.level);
    store->Set(keys::currentLevel, c.level);
    const std::size_t before = adverts.InterstitialShows().size();
    Start("ISTANBUL");
    RunToRaceStart();
    Flow().Victory();
    EXPECT_EQ(adverts.InterstitialShows().size() - before, c.shows);
  }
  EXPECT_EQ(adverts.InterstitialShows(), std::vector<std::string>{"test-interstitial"});
  // The advert is not reloaded after its show.
  Frames(60);
  CallMethod(*Object("GameController").GetComponentByName("AdsInterstitial"), "ShowAd", {});
  EXPECT_EQ(adverts.InterstitialShows().size(), 1u);
}

// One fuel is spent and the scene reloads; with none the store stays at 0, the scene stays and the
// fuel panel opens. The restart event is sent in both cases.
TEST_F(RaceFlow, RestartSpendsOneFuelOrOffersFuel) {
  struct Case {
    int fuel;
    int storedAfter;
    bool reloads;
  };
  for (const Case c : {Case{1, 0, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.fuel);
    store->Set(keys::fuel, c.fuel);
    Start("ALBERTA");
    RunToRaceStart();
    Flow().Lose();
    // Paused on purpose: the restart has to bring the time scale back to 1 whether or not it
    // reloads.
    Flow().Pause();
    const std::int64_t loads = engine->SceneLoads();
    const std::size_t before = analytics.Events().size();
    Flow().RestartGame();
    Frames(1);

    EXPECT_EQ(engine->time().timeScale(), 1.f);
    ASSERT_EQ(analytics.Events().size(), before + 1);
    EXPECT_EQ(analytics.Events().back().name, "RestratGame");
    EXPECT_EQ(store->Get(keys::fuel), c.storedAfter);
    EXPECT_EQ(engine->SceneLoads() - loads, c.reloads ? 1 : 0);
    EXPECT_EQ(engine->ActiveScene()->Name(), "ALBERTA");
    EXPECT_EQ(Object("Canvas/OutOfFuel").ActiveSelf(), !c.reloads);
  }
}

// A requested load takes effect in the next frame, so a second press can land in between. Two fuel
// must drop to 1, not 0, and the two scene loads are the one by Start and a single reload.
TEST_F(RaceFlow, ASecondRestartPressBeforeTheReloadSpendsNothing) {
  store->Set(keys::fuel, 2);
  Start("ALBERTA");
  Frames(1);
  Flow().RestartGame();
  Flow().RestartGame();
  Frames(1);
  EXPECT_EQ(store->Get(keys::fuel), 1);
  EXPECT_EQ(engine->SceneLoads(), 2);
}

// A stored 1 switches an effect on and a 0 switches it off, whatever the author left. Other
// values, here 2 and -1, keep the authored state, while the flow's own field still shows the raw
// key.
TEST_F(RaceFlow, EffectSwitchesFollowTheStoredKeysOnlyForZeroAndOne) {
  struct Case {
    int ambientKey, blurKey;
    bool ambientAuthored, blurAuthored;
    bool ambient, blur;
  };
  const Case cases[] = {
      {1, 0, false, true, true, false},
      {0, 1, true, false, false, true},
      {2, 2, true, false, true, false},
      {2, -1, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ambientKey << "," << c.blurKey);
    store->Set(keys::ppeffectAmbient, c.ambientKey);
    store->Set(keys::ppeffectBlur, c.blurKey);
    setup.ambientAuthored = c.ambientAuthored;
    setup.blurAuthored = c.blurAuthored;
    Start("ISTANBUL");
    Frames(1);
    auto& volume = *Object("PostProcess").GetComponent<PostProcessVolume>();
    EXPECT_EQ(volume.ambientOcclusion.active, c.ambient);
    EXPECT_EQ(volume.motionBlur.active, c.blur);
    EXPECT_TRUE(volume.vignette.active);
    EXPECT_EQ(Flow().ppeffectAmbient, c.ambientKey);
  }

  // The toggles of the pause menu.
  auto& volume = *Object("PostProcess").GetComponent<PostProcessVolume>();
  Component& flow = Flow();
  CallMethod(flow, "AmbientOccOnOff", {Value(true)});
  CallMethod(flow, "MotionBlurOnOff", {Value(true)});
  CallMethod(flow, "VignetteOnOff", {Value(false)});
  EXPECT_TRUE(volume.ambientOcclusion.active);
  EXPECT_TRUE(volume.motionBlur.active);
  EXPECT_FALSE(volume.vignette.active);
}

// The fields must refer to the volume's own settings. The intensity is changed on the volume and
// the active flag through the flow; a field holding an earlier copy would miss the 0.25 and fail
// the comparison.
TEST_F(RaceFlow, TheEffectFieldsAreTheVolumesSettingsFromTheStartOn) {
  Start("ISTANBUL");
  Frames(1);
  auto& volume = *Object("PostProcess").GetComponent<PostProcessVolume>();
  Component& flow = Flow();
  struct Case {
    const char* field;
    const char* toggle;
    // A reference to the live setting, so the row can write to the volume even though the table is
    // const.
    EffectSetting& setting;
  };
  const Case cases[] = {
      {"_ambientOcclusion", "AmbientOccOnOff", volume.ambientOcclusion},
      {"_motionBlur", "MotionBlurOnOff", volume.motionBlur},
      {"_vignette", "VignetteOnOff", volume.vignette},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    c.setting.intensity = 0.25f;
    ASSERT_TRUE(CallMethod(flow, c.toggle, {Value(false)}).ok);
    const std::optional<Value> field = GetField(flow, c.field);
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(*field, Codec<EffectSetting>::ToValue(c.setting));
    EXPECT_FALSE(c.setting.active);
  }
}

TEST_F(RaceFlow, HandlingPresetOnlyOnAlbertaAndNewYork) {
  struct Case {
    const char* scene;
    kit::HandlingPreset preset;
  };
  const Case cases[] = {
      {"ALBERTA", kit::HandlingPreset::SemiArcade},
      {"NEWYORK", kit::HandlingPreset::SemiArcade},
      {"SAHARA", kit::HandlingPreset::Arcade},
      {"ISTANBUL", kit::HandlingPreset::Arcade},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The handling service outlives the scenes, so without this reset the SemiArcade set by
    // NEWYORK would still be there when SAHARA is checked.
    handling.preset = kit::HandlingPreset::Arcade;
    Start(c.scene);
    Frames(1);
    EXPECT_EQ(handling.preset, c.preset);
  }
}

TEST_F(RaceFlow, PauseContinueMenuAndReplay) {
  Start("ISTANBUL");
  RunToRaceStart();
  Flow().Pause();
  EXPECT_EQ(engine->time().timeScale(), 0.f);
  EXPECT_EQ(analytics.Events().back().name, "PauseGame");
  EXPECT_EQ(analytics.Events().back().value, 1.f);
  Flow().Continue();
  EXPECT_EQ(engine->time().timeScale(), 1.f);

  // Gives the recorder a second of driving, so that the replay has frames to play back.
  Frames(30);
  Flow().Victory();
  auto* recorder = Object("VHK_Canvas").GetComponent<kit::ReplayRecorder>();
  Frames(20);
  ASSERT_GT(recorder->PlaybackFrame(), 0);
  // The race end has already hidden this object, so it is shown again to prove that WatchReplay
  // hides it by itself. Likewise playback has moved past frame 0, which makes the return to 0 a
  // real rewind.
  Object("FinObj").SetActive(true);
  Flow().WatchReplay();
  EXPECT_EQ(analytics.Events().back().name, "WatchReplay");
  EXPECT_TRUE(recorder->IsPlaying());
  EXPECT_EQ(recorder->PlaybackFrame(), 0);
  EXPECT_FALSE(Object("FinObj").ActiveSelf());

  // The menu is opened from a paused race; unless the time scale is restored, the menu scene would
  // start with time standing still.
  Flow().Pause();
  Flow().Menu();
  Frames(1);
  EXPECT_EQ(engine->time().timeScale(), 1.f);
  EXPECT_EQ(engine->ActiveScene()->Name(), "MENU");
}

}  // namespace
}  // namespace tdk::test::flow
