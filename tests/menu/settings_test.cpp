/*
 * Plays the settings scenes headless, through their buttons, sliders and component methods, and
 * checks what reaches the player store, the screen, the mixer, the analytics and the log. The
 * suites are aliases of one fixture, so they share its scene builders while failures are reported
 * by topic. A test seeds the store, calls Start to create an engine and load a scene, runs a frame
 * so that components can settle, then acts and reads back. A second Start, or a reset engine,
 * plays the next application run: the store outlives the engine, so only stored values and the
 * fixture's providers carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "platform/engine/audio_source.h"
#include "tests/menu/settings_world.h"

namespace tdk::test::settings {
namespace {

using ::testing::ElementsAre;

using DisplayPresets = SettingsWorld;
using SoundSettings = SettingsWorld;
using MenuMusic = SettingsWorld;
using Orientation = SettingsWorld;
using RaceControls = SettingsWorld;
using Language = SettingsWorld;

// Tints of a preset button's picture: after a press the chosen one must have kActive and the other
// three kIdle.
constexpr Color kActive{0, 140, 255, 255};
constexpr Color kIdle{15, 15, 65, 255};
// The position in this list is the code that the button stores under SetRes: "FHD" is at 2, so
// pressing it stores 2. Reordering the names breaks the cases that index by code.
const char* const kPresetButtons[] = {"HD", "VGA", "FHD", "FHD2"};

TEST_F(DisplayPresets, EachButtonSizesTheScreenStoresItsCodeAndSetsTheEffects) {
  struct Case {
    int code;
    int width, height;
    int ambient, blur;
    const char* event;
  };
  // The last two presets share one size, 720 by 1600, and differ in the ambient effect, so the
  // size alone cannot tell codes 2 and 3 apart.
  const Case cases[] = {
      {0, 620, 1377, 0, 1, "Res-HD"},
      {1, 540, 1200, 0, 0, "Res-VGA"},
      {2, 720, 1600, 0, 1, "Res-FHD"},
      {3, 720, 1600, 1, 1, "Res-FHD2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kPresetButtons[c.code]);
    store->Set(keys::SetRes, 9);  // nothing applied at the menu's start
    // Both switches start at the opposite of what the preset should leave. Where ambient 1 is
    // expected, 0 is stored first, so a press that wrote nothing would fail.
    store->Set(keys::ppeffectAmbient, 1 - c.ambient);
    store->Set(keys::ppeffectBlur, 1 - c.blur);
    Start("MENU");
    Frames(1);
    // Both counts are taken after the start and before the press, so the checks below see what the
    // press added and nothing from the menu's own start.
    const std::size_t lines = log.Count();
    const std::size_t events = analytics.Events().size();
    // Each preset button carries two calls, such as HD and hd_a, so one press covers both of them.
    Press(std::string("Canvas/Display/") + kPresetButtons[c.code]);

    const Screen& screen = engine->screen();
    EXPECT_EQ(screen.width, c.width);
    EXPECT_EQ(screen.height, c.height);
    EXPECT_TRUE(screen.fullScreen);
    EXPECT_EQ(store->Get(keys::SetRes), c.code);
    EXPECT_EQ(Get<ResolutionSet>("Canvas/Display").SetRes, c.code);
    EXPECT_EQ(store->Get(keys::ppeffectAmbient), c.ambient);
    EXPECT_EQ(store->Get(keys::ppeffectBlur), c.blur);
    const std::string line = "x " + std::to_string(c.width) + " y " + std::to_string(c.height);
    const auto written = log.Since(lines);
    // An ASSERT, because front() on an empty list is undefined. The size has to be the first line
    // the press writes; later lines are left open.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.front().text, line);
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(Tint(std::string("Canvas/Display/") + kPresetButtons[other]),
                other == c.code ? kActive : kIdle)
          << other;
    // Exactly one event for each press, with the code as its value: "Res-FHD" carries 2. The
    // ASSERT also makes sure that back() is this press's event.
    ASSERT_EQ(analytics.Events().size(), events + 1);
    EXPECT_EQ(analytics.Events().back().name, c.event);
    EXPECT_EQ(analytics.Events().back().value, std::optional<float>(float(c.code)));
  }
}

TEST_F(DisplayPresets, TheMenuStartAppliesTheStoredPresetOverTheEffectSwitches) {
  struct Case {
    int stored;
    int width, height;
    int ambient, blur;  // keys after the start; the switches said 1 and 1 before
  };
  // Start sizes the screen to 1080 by 2400 before the menu loads, so that size in a row means that
  // no preset was applied.
  const Case cases[] = {
      {0, 620, 1377, 0, 1},  // also a fresh installation
      {1, 540, 1200, 0, 0},   {3, 720, 1600, 1, 1},
      {4, 1080, 2400, 1, 1},  // not a preset: nothing changes
      {-1, 1080, 2400, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store->Set(keys::SetRes, c.stored);
    // With both switches at 1, code 1 shows by turning both off and code 0 by turning ambient off.
    // Code 3 leaves both at 1, just as the unknown codes do, and is told from them by its size.
    store->Set(keys::ppeffectAmbient, 1);
    store->Set(keys::ppeffectBlur, 1);
    Start("MENU");
    Frames(1);
    EXPECT_EQ(engine->screen().width, c.width);
    EXPECT_EQ(engine->screen().height, c.height);
    // The start reads the preset without correcting it: a stored 4 or -1 is still there
    // afterwards.
    EXPECT_EQ(store->Get(keys::SetRes), c.stored);
    EXPECT_EQ(store->Get(keys::ppeffectAmbient), c.ambient);
    EXPECT_EQ(store->Get(keys::ppeffectBlur), c.blur);
  }
}

TEST_F(DisplayPresets, AScreenWithoutASizeIsLeftAsItIs) {
  Start("MENU");
  Frames(1);
  // Zeroed after the start, since Start gives the screen a size and the menu's preset gives it
  // another. The press must then skip the resize but still store code 2 and light its button.
  engine->screen().SetResolution(0, 0, false);
  Press("Canvas/Display/FHD");
  EXPECT_EQ(engine->screen().width, 0);
  EXPECT_EQ(engine->screen().height, 0);
  EXPECT_EQ(store->Get(keys::SetRes), 2);
  EXPECT_EQ(Tint("Canvas/Display/FHD"), kActive);
}

TEST_F(SoundSettings, SlidersSetTheMixerInDecibelsWithAFiniteFloor) {
  struct Case {
    float slider;
    float db;
  };
  // The levels follow 20 * log10(slider): 0.5 gives -6.0206 and 0.1 gives -20. At 0.0001 that
  // reaches -80, where it is held, because the logarithm of 0 is minus infinity.
  const Case cases[] = {
      {1.f, 0.f}, {0.5f, -6.0206f}, {0.1f, -20.f}, {0.0001f, -80.f}, {0.f, -80.f}, {1e-9f, -80.f},
  };
  // Has to be set before Start, because the menu's builder reads it while the scene loads.
  soundPanelShown = true;
  Start("MENU");
  Frames(1);
  auto& music = Get<ui::Slider>("Canvas/Sound/MusicSlider");
  auto& sfx = Get<ui::Slider>("Canvas/Sound/SfxSlider");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    music.SetValue(0.75f);  // so that each case is a change
    sfx.SetValue(0.75f);
    music.SetValue(c.slider);
    sfx.SetValue(c.slider);
    // Level gives NaN for a parameter that was never set, and NaN is near nothing, so a slider
    // that missed the mixer fails here as well.
    EXPECT_NEAR(Level("MusicVolume"), c.db, 1e-3f);
    EXPECT_NEAR(Level("SFXVolume"), c.db, 1e-3f);
  }
}

TEST_F(SoundSettings, ClosingThePanelStoresBothSlidersAndTheNextRunAppliesThem) {
  // Before the panel was ever closed both volumes read 1: 0 dB.
  Start("MENU");
  EXPECT_FLOAT_EQ(Level("MusicVolume"), 0.f);
  EXPECT_FLOAT_EQ(Level("SFXVolume"), 0.f);

  GameObject& panel = Object("Canvas/Sound");
  panel.SetActive(true);
  // The freshly opened panel needs a frame to start before its sliders are moved; closing it
  // without one stores nothing, as a later test shows.
  Frames(1);
  Get<ui::Slider>("Canvas/Sound/MusicSlider").SetValue(0.5f);
  Get<ui::Slider>("Canvas/Sound/SfxSlider").SetValue(0.f);
  // Moving a slider reaches the mixer alone. The keys are written when the panel is deactivated.
  EXPECT_FALSE(store->HasKey(keys::musicVolume.name));
  panel.SetActive(false);
  EXPECT_FLOAT_EQ(store->Get(keys::musicVolume), 0.5f);
  EXPECT_FLOAT_EQ(store->Get(keys::sfxVolume), 0.f);

  // Next run: the volume component sets the mixer while the panel is still shut.
  engine.reset();
  // The store was kept when the engine went, so the stored 0.5 and 0 must come back as -6.0206 and
  // -80 dB.
  Start("MENU");
  EXPECT_FALSE(Object("Canvas/Sound").ActiveSelf());
  EXPECT_NEAR(Level("MusicVolume"), -6.0206f, 1e-3f);
  EXPECT_FLOAT_EQ(Level("SFXVolume"), -80.f);

  // Opening the panel puts the stored positions on the sliders.
  Object("Canvas/Sound").SetActive(true);
  // The panel reads the store as it starts, in this frame. The scene authors both sliders at 1, so
  // 0.5 and 0 can only be the stored positions.
  Frames(1);
  EXPECT_FLOAT_EQ(Get<ui::Slider>("Canvas/Sound/MusicSlider").value, 0.5f);
  EXPECT_FLOAT_EQ(Get<ui::Slider>("Canvas/Sound/SfxSlider").value, 0.f);
}

TEST_F(SoundSettings, TheVolumeComponentTurnsStoredPositionsIntoFiniteLevels) {
  struct Case {
    std::optional<float> stored;  // nullopt: never written
    float db;
  };
  // The never-written case has to come first: the keys are not removed between cases, so after any
  // other row they would exist. A missing key counts as position 1, and the negative position ends
  // at the floor like 0.
  const Case cases[] = {
      {std::nullopt, 0.f}, {1.f, 0.f}, {0.5f, -6.0206f}, {0.f, -80.f}, {-2.f, -80.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or(99.f));
    if (c.stored) {
      store->Set(keys::musicVolume, *c.stored);
      store->Set(keys::sfxVolume, *c.stored);
    }
    Start("MENU");
    EXPECT_NEAR(Level("MusicVolume"), c.db, 1e-3f);
    EXPECT_NEAR(Level("SFXVolume"), c.db, 1e-3f);
    // Ends the run, so that the next case gets a new volume component, which reads the store
    // afresh.
    engine.reset();
  }
}

TEST_F(SoundSettings, APanelClosedBeforeItStartedKeepsTheStoredVolumes) {
  store->Set(keys::musicVolume, 0.25f);
  Start("MENU");
  GameObject& panel = Object("Canvas/Sound");
  panel.SetActive(true);
  panel.SetActive(false);  // in the same frame: its Start never ran
  Frames(1);
  EXPECT_FLOAT_EQ(store->Get(keys::musicVolume), 0.25f);
  EXPECT_FALSE(store->HasKey(keys::sfxVolume.name));
}

TEST_F(SoundSettings, OpeningThePanelShowsOneOfTheThreeFiguresAndItsButtonsPlayClips) {
  std::set<int> drawn;
  // Fixed seeds keep the draw repeatable, and the twelve together must bring up each of the three
  // figures at least once.
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    soundPanelShown = true;
    Start("MENU");
    // Seeded after Start, because the random source belongs to the engine that Start creates, and
    // before the frame in which the panel draws its figure.
    engine->random().Seed(seed);
    Frames(1);
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
      if (Object("Canvas/Sound/Hg " + std::to_string(i)).ActiveSelf()) {
        ++shown;
        drawn.insert(i);
      }
    }
    EXPECT_EQ(shown, 1);
  }
  EXPECT_EQ(drawn.size(), 3u);

  auto& panel = Get<soundManager>("Canvas/Sound");
  auto& aud = Get<AudioSource>("Canvas/Sound");
  // The scene leaves this reference unset; the panel has to find the audio source on its own
  // object.
  EXPECT_EQ(panel.aud.get(), &aud);
  for (const auto& [method, clip] :
       {std::pair{"SoundPlayEngine", "engine"}, std::pair{"SoundPlayClick", "click"},
        std::pair{"SoundPlayRace", "race"}}) {
    ASSERT_TRUE(CallMethod(panel, method, {}).ok);
    EXPECT_EQ(aud.clip, clip);
    EXPECT_TRUE(aud.IsPlaying());
  }
  // Three calls, three plays: a clip that is still playing does not hold back the next one, and
  // opening the panel plays nothing.
  EXPECT_EQ(aud.playCount, 3);
}

TEST_F(MenuMusic, TheFirstMusicObjectPlaysOnUntilARaceRemovesIt) {
  Start("MENU");
  GameObject* first = engine->FindWithTag("MenuMusic");
  ASSERT_NE(first, nullptr);
  // A Ref reads as null once its object is destroyed, which is what the race check below relies
  // on; a plain pointer would dangle there.
  const Ref<GameObject> music = first;
  const Ref<AudioManager> volumes = AudioManager::instance(*engine);
  ASSERT_NE(volumes, nullptr);

  // Through a scene without music and back: the menu's new copies give way.
  for (const char* scene : {"GARAGE", "MENU", "MENU"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    Frames(1);
    // Count and identity are both needed: a count of 1 would also hold if the menu's new copy had
    // replaced the first.
    EXPECT_EQ(engine->FindGameObjectsWithTag("MenuMusic").size(), 1u);
    EXPECT_EQ(engine->FindWithTag("MenuMusic"), music.get());
    EXPECT_EQ(AudioManager::instance(*engine), volumes.get());
    EXPECT_EQ(engine->FindObjectOfType<AudioManager>(), volumes.get());
  }

  // A race removes it; the next menu's copy is the one that lives on.
  Load("ISTANBUL");
  Frames(1);
  EXPECT_EQ(music.get(), nullptr);
  EXPECT_EQ(engine->FindWithTag("MenuMusic"), nullptr);
  Load("MENU");
  Frames(1);
  GameObject* second = engine->FindWithTag("MenuMusic");
  ASSERT_NE(second, nullptr);
  Load("GARAGE");
  Frames(1);
  // With the first object gone the rule begins anew: the second one now survives a scene that
  // builds no music. The volume component was not touched by the race and is still the first.
  EXPECT_EQ(engine->FindWithTag("MenuMusic"), second);
  EXPECT_EQ(AudioManager::instance(*engine), volumes.get());
}

TEST_F(Orientation, TheChoiceInTheMenuTurnsTheNextRaceAndItsCamera) {
  struct Case {
    int pm;
    ScreenOrientation orientation;
    float distance, height, pitch;
    const char* line;
  };
  // Any value other than 0 that is tried here means landscape: 2 gives the same result as 1.
  const Case cases[] = {
      {1, ScreenOrientation::LandscapeLeft, 6.f, 2.3f, 17.f, "LandScape"},
      {0, ScreenOrientation::Portrait, 3.f, 10.f, 5.f, "Portraid"},
      {2, ScreenOrientation::LandscapeLeft, 6.f, 2.3f, 17.f, "LandScape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pm);
    Start("MENU");
    CallMethod(*Object("Menu").GetComponentByName("menu"), "LandScapeChange", {Value(c.pm)});
    EXPECT_EQ(store->Get(keys::landscapemode), c.pm);
    engine->screen().orientation = ScreenOrientation::PortraitUpsideDown;  // neither
    Load("ISTANBUL");
    EXPECT_EQ(engine->screen().orientation, c.orientation);  // the camera, when created
    // Turned away again, or the next check would pass on what the camera had already set.
    engine->screen().orientation = ScreenOrientation::PortraitUpsideDown;
    Frames(1);
    EXPECT_EQ(engine->screen().orientation, c.orientation);  // jet_landscape_mode, at start
    EXPECT_EQ(Get<jet_landscape_mode>("Orientation").lm, c.pm);

    // The camera takes its values when the countdown switches it on.
    auto& camera = Get<kit::ChaseCamera>("VHKCam");
    // The scene keeps the camera component disabled. Counting from here shows that enabling it
    // writes one line, naming the mode it took.
    const std::size_t lines = log.Count();
    camera.SetEnabled(true);
    Frames(1);
    EXPECT_FLOAT_EQ(camera.distance, c.distance);
    EXPECT_FLOAT_EQ(camera.height, c.height);
    EXPECT_FLOAT_EQ(camera.pitchAngle, c.pitch);
    const auto written = log.Since(lines);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].text, c.line);
  }
}

TEST_F(Orientation, TheCameraTurnsTheScreenAtOnceAndStoresNothing) {
  store->Set(keys::landscapemode, 1);
  Start("ISTANBUL");
  auto& camera = Get<kit::ChaseCamera>("VHKCam");
  ASSERT_TRUE(CallMethod(camera, "PortraidModeOn", {}).ok);
  EXPECT_EQ(engine->screen().orientation, ScreenOrientation::Portrait);
  ASSERT_TRUE(CallMethod(camera, "LandScapeModeOn", {}).ok);
  EXPECT_EQ(engine->screen().orientation, ScreenOrientation::LandscapeLeft);
  // Leaves the screen in portrait while the store says 1, so a camera that stored its mode would
  // be caught by the next check.
  ASSERT_TRUE(CallMethod(camera, "PortraidModeOn", {}).ok);
  EXPECT_EQ(store->Get(keys::landscapemode), 1);
}

TEST_F(RaceControls, ARaceStartsWithTheStoredSchemeAndItsButtonsStoreTheirOwn) {
  struct Case {
    std::optional<int> stored;  // nullopt: never chosen
    int scheme;                 // the scene authors 2
  };
  // The stored schemes 0, 1 and 3 replace the authored 2, while 4 and -1 are out of range and
  // leave it. A key never written counts as 0, not as the authored scheme. A stored 2 would look
  // the same as the authored one.
  const Case cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 2}, {-1, 2}};
  authoredScheme = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or(-99));
    if (c.stored) store->Set(keys::chosecontrol, *c.stored);
    Start("ISTANBUL");
    Frames(1);
    EXPECT_EQ(Get<kit::ControlPanel>("VHK_Canvas").controlScheme, c.scheme);
    // Gives the next case an empty store: the old one is closed before its folder is deleted, and
    // a new one opens in the recreated folder. Otherwise a scheme from one case could reach the
    // button checks below.
    store.reset();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine.reset();
    store = PlayerStore::Open(dir / kPlayerStoreFile, log);
  }

  store->Set(keys::checkint, 1);
  Start("ISTANBUL");
  Frames(1);
  auto& panel = Get<kit::ControlPanel>("VHK_Canvas");
  std::vector<int> schemes;
  for (const char* op : {"CheckJoystick", "CheckGyro", "CheckSteeringWheel", "CheckTouchScreen"}) {
    ASSERT_TRUE(CallMethod(panel, op, {}).ok) << op;
    EXPECT_EQ(store->Get(keys::chosecontrol), panel.controlScheme) << op;
    schemes.push_back(panel.controlScheme);
  }
  // In the order of the calls: joystick 3, gyro 1, steering wheel 2, touch 0. The race began at 0,
  // so each call is a real change.
  EXPECT_THAT(schemes, ElementsAre(3, 1, 2, 0));
  EXPECT_EQ(store->Get(keys::checkint), 1);  // the menu's choice is its own key
}

TEST_F(Language, AChangeWaitsForInitialisationAndDropsCallsWhileItRuns) {
  // The delay runs on the engine's unscaled time, which the provider reads as 0 while no engine
  // exists, so it counts from the start of the run.
  localization.SetInitDelay(0.5);
  localization.Initialize();
  Start("MENU");
  Frames(1);
  auto& selector = Get<LocaleSelector>("Canvas/Languages");
  Press("Canvas/Languages/Language 2");
  EXPECT_TRUE(selector.active);
  Press("Canvas/Languages/Language 1");  // dropped
  // About five frames have run by now, some 0.17 of the 0.5 seconds, so the change must still be
  // waiting with nothing stored.
  Frames(3);
  EXPECT_TRUE(selector.active);
  EXPECT_FALSE(store->HasKey(keys::LocaleKey.name));
  EXPECT_FALSE(store->HasKey(keys::lin.name));

  ASSERT_TRUE(RunUntil([&] { return !selector.active; }));
  EXPECT_GE(engine->time().unscaledTimeExact(), 0.5);
  // Only locale 2: the press made during the wait was dropped, not queued behind the first.
  EXPECT_THAT(localization.Selections(), ElementsAre(2));
  EXPECT_EQ(localization.SelectedLocale(), 2);
  EXPECT_EQ(localization.Translate("settings"), "EINSTELLUNGEN");
  EXPECT_EQ(localization.Translate("version"), "VERSION");  // no German text: English
  EXPECT_EQ(store->Get(keys::LocaleKey), 2);
  // Marks that a language has been chosen; without it the next start does not reapply LocaleKey.
  EXPECT_EQ(store->Get(keys::lin), 1);
  EXPECT_EQ(selector.lin, 1);

  // Once it is over, the next press goes through.
  Press("Canvas/Languages/Language 1");
  ASSERT_TRUE(RunUntil([&] { return !selector.active; }));
  EXPECT_THAT(localization.Selections(), ElementsAre(2, 1));
  EXPECT_EQ(store->Get(keys::LocaleKey), 1);
}

TEST_F(Language, TheStoredChoiceIsReappliedAtStartAndABadPositionFallsBackToTheFirst) {
  struct Case {
    int lin;
    int localeKey;
    std::optional<int> selected;  // nullopt: nothing reapplied
    int storedKey;
  };
  // The stored position is looked at only when lin is 1. Positions 99 and -4 then select 0, and
  // that 0 also replaces the bad value in the store.
  const Case cases[] = {
      {0, 3, std::nullopt, 3},  // never chosen: the menu starts in the default language
      {1, 3, 3, 3},
      {1, 99, 0, 0},  // a corrupted store
      {1, -4, 0, 0},
  };
  localization.SetInitDelay(0.1);
  localization.Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.localeKey);
    store->Set(keys::lin, c.lin);
    store->Set(keys::LocaleKey, c.localeKey);
    // The provider outlives each engine and its list of selections keeps growing, so a case is
    // judged by what it adds.
    const std::size_t before = localization.Selections().size();
    Start("MENU");
    // Ten frames are about a third of a second, enough to pass the delay of 0.1.
    Frames(10);
    auto& selector = Get<LocaleSelector>("Canvas/Languages");
    EXPECT_FALSE(selector.active);
    EXPECT_EQ(selector.lin, c.lin);
    if (c.selected) {
      ASSERT_EQ(localization.Selections().size(), before + 1);
      EXPECT_EQ(localization.Selections().back(), *c.selected);
    } else {
      EXPECT_EQ(localization.Selections().size(), before);
    }
    EXPECT_EQ(store->Get(keys::LocaleKey), c.storedKey);
  }
}

TEST_F(Language, AChangeCutShortByItsObjectOrSceneSelectsNothingAndBlocksNothing) {
  localization.SetInitDelay(0.5);
  localization.Initialize();
  Start("MENU");
  Press("Canvas/Languages/Language 2");
  Load("GARAGE");  // the routine ends with its component
  // A full second, twice the delay: a routine that had survived the scene change would have made
  // its selection by now.
  Frames(30);
  EXPECT_TRUE(localization.IsInitialized());
  EXPECT_TRUE(localization.Selections().empty());
  EXPECT_FALSE(store->HasKey(keys::LocaleKey.name));

  Load("MENU");
  Frames(1);
  auto& selector = Get<LocaleSelector>("Canvas/Languages");
  Press("Canvas/Languages/Language 2");
  GameObject& panel = Object("Canvas/Languages");
  panel.SetActive(false);  // the routine stops with its object
  // A stopped routine never reaches its own end, so the flag has to be cleared when the object is
  // switched off. Left true, it would drop every later press.
  EXPECT_FALSE(selector.active);
  panel.SetActive(true);
  Press("Canvas/Languages/Language 1");
  ASSERT_TRUE(RunUntil([&] { return !selector.active; }));
  EXPECT_THAT(localization.Selections(), ElementsAre(1));
  EXPECT_EQ(store->Get(keys::LocaleKey), 1);
}

TEST_F(SettingsWorld, TappingTheCarSwitchesBothEffectsTogether) {
  Start("MENU");
  Frames(1);
  auto& car = Get<CarEffectObj>("ShowCar");
  auto& smoke = Get<ui::Toggle>("Canvas/SmokeToggle");
  auto& flame = Get<ui::Toggle>("Canvas/FlameToggle");
  flame.isOn = true;  // out of step with the other, as a player may leave them
  std::vector<int> tints;
  // Both toggles take the value of tint rather than flipping on their own: the first tap gives
  // tint 1 and leaves flame on, where a flip would have turned it off.
  for (int i = 0; i < 3; ++i) {
    car.OnMouseDown();
    EXPECT_EQ(smoke.isOn, car.tint == 1);
    EXPECT_EQ(flame.isOn, car.tint == 1);
    tints.push_back(car.tint);
  }
  EXPECT_THAT(tints, ElementsAre(1, 0, 1));
}

}  // namespace
}  // namespace tdk::test::settings
