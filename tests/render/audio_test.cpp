// The synthesised sounds measured as buffers, and the sound output following the sources of
// a headless world through SDL's silent audio driver.

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "content/build_scenes.h"
#include "menu/soundManager.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/physics.h"
#include "platform/kit/kit.h"
#include "platform/render/audio_output.h"
#include "platform/render/sound_synth.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

using render::kSampleRate;
using render::Samples;

// Measures synthesised sounds directly as sample buffers, then checks the live output that plays a
// headless world's sources. In the output tests a source is changed, output->Update() carries the
// change to the device, and the result is read from Sounding, Starts or the mixed signal. Capture
// gathers that signal on SDL's audio thread into the global counters, and PeakOver turns them into
// a peak and a rate of crossings on the test's thread. The last fixture swaps in the game's own
// scenes to check their clips and the menu music.
double Rms(const Samples& s) {
  double sum = 0.0;
  for (std::int16_t v : s) sum += static_cast<double>(v) * v;
  // An empty buffer counts as silence instead of dividing zero by zero.
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Rising zero crossings: one a period of a wave whose shape stays the same.
int RisingCrossings(const Samples& s) {
  int n = 0;
  // Starts at 1 to have a sample before it, so a buffer of one sample or none gives 0. The samples
  // -3, 0, 5, -1, 2 give 2: zero counts as risen, and 0 to 5 is no new crossing.
  for (std::size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0 ? 1 : 0;
  return n;
}

TEST(SoundSynth, EverySoundIsAudibleAndAsLongAsItShouldBe) {
  const struct {
    const char* name;
    Samples samples;
    double seconds;
  } cases[] = {
      {"engine note", render::EngineNote(3000.f, 0.5f), 0.5},
      {"engine rev", render::EngineRev(), 1.6},
      {"tyre squeal", render::TyreSqueal(), 1.0},
      {"click", render::Click(), 0.03},
      {"pickup", render::Pickup(), 0.3},
      {"countdown", render::Countdown(), 3.8},
      {"crowd", render::Crowd(), 4.0},
      {"menu music", render::MenuLoop(), 8.0},
      {"chime", render::Chime(), 1.5},
      {"voice", render::Voice(3), 1.2},
      {"soft tone", render::SoftTone(), 0.25},
  };
  for (const auto& c : cases) {
    // Rounded, because a length such as 0.03 has no exact binary form and its product could be cut
    // to one sample short.
    EXPECT_EQ(c.samples.size(), static_cast<std::size_t>(std::lround(c.seconds * kSampleRate)))
        << c.name;
    // Full scale is 32767, so 300 asks for roughly one per cent of it.
    EXPECT_GT(Rms(c.samples), 300.0) << c.name;
  }
  EXPECT_NE(render::Voice(0), render::Voice(1)) << "each line has its own voice";
  EXPECT_EQ(render::MenuLoop(), render::MenuLoop()) << "the same sounds every start";
}

TEST(SoundSynth, TheEngineNoteRisesWithTheRevolutions) {
  // The note lasts exactly one second, so the number of crossings is also its frequency in hertz.
  const int idle = RisingCrossings(render::EngineNote(1000.f, 1.f));
  // Two firing pulses a revolution: 1000 rpm is 33 a second.
  EXPECT_NEAR(idle, 33, 2);
  for (float rpm : {2000.f, 3500.f, 6000.f}) {
    const int crossings = RisingCrossings(render::EngineNote(rpm, 1.f));
    // Two pulses a revolution over 60 seconds make rpm / 30: 6000 rpm gives 200 crossings, with 6
    // either way allowed.
    EXPECT_NEAR(crossings, rpm / 30.f, rpm / 30.f * 0.03f) << rpm;
  }
  EXPECT_EQ(render::EngineVoice::Frequency(-5.f), 0.f);
  EXPECT_EQ(render::EngineVoice::Frequency(NAN), 0.f);
  // An RMS of exactly 0 means that every sample is 0, not just that the sound is faint.
  EXPECT_EQ(Rms(render::EngineNote(0.f, 0.2f)), 0.0) << "a stopped engine is silent";
}

// The gain is 10^(dB / 20), so -20 dB gives 0.1 and -40 dB gives 0.01. The table also fixes both
// ends: -80 dB and below is full silence, and a level above 0 dB stays at gain 1 and does not
// amplify.
TEST(SoundLevels, DecibelsScaleTheGainByTenToTheTwentieth) {
  AudioMixer mixer;
  EXPECT_EQ(render::AudioOutput::LevelGain(mixer, "MusicVolume"), 1.f) << "never set";
  const struct {
    float db;
    float gain;
  } cases[] = {{0.f, 1.f},   {-6.0206f, 0.5f}, {-20.f, 0.1f}, {-40.f, 0.01f},
               {-80.f, 0.f}, {-120.f, 0.f},    {6.f, 1.f}};
  for (const auto& c : cases) {
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", c.db));
    EXPECT_NEAR(render::AudioOutput::LevelGain(mixer, "MusicVolume"), c.gain, 1e-4f) << c.db;
  }
}

// What the device is sent, after every channel is mixed: its peak, and the rising zero
// crossings of the left channel.
std::atomic<int> gPeak{0};
// Stereo frames sent so far. The counters are atomic because the audio thread writes them while
// the test's thread waits on them.
std::atomic<long> gFrames{0};
std::atomic<long> gCrossings{0};
// Called by SDL_mixer with each mixed buffer. It reads interleaved 16-bit stereo, so a buffer
// holds bytes / 2 samples and bytes / 4 frames. The last left sample is kept between calls, so a
// crossing that falls between two buffers is counted too.
void Capture(void*, Uint8* stream, int bytes) {
  static std::int16_t last = 0;
  const auto* s = reinterpret_cast<const std::int16_t*>(stream);
  int peak = 0;
  long crossings = 0;
  for (int i = 0; i < bytes / 2; ++i) {
    // Taken as an int, since the magnitude of -32768 does not fit in 16 bits.
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    // Even positions are the left channel. Counting both channels would mix two waves into one
    // count.
    if (i % 2 == 0) {
      crossings += last < 0 && s[i] >= 0 ? 1 : 0;
      last = s[i];
    }
  }
  gPeak.store(std::max(gPeak.load(), peak));
  gCrossings.fetch_add(crossings);
  // Raised last: when PeakOver sees the frame count move, the peak and crossings of those frames
  // are already stored.
  gFrames.fetch_add(bytes / 4);
}

// A world with one scene whose four sources cover the cases: a one-shot click, a loop at half
// volume, looping music and a clip name without a sound. The output is not made here, so that a
// test can first choose another audio driver.
class SoundOutput : public HeadlessWorld {
 protected:
  SoundOutput() : HeadlessWorld("sound") {
    // Has to be set before an AudioOutput opens the device. The final 1 replaces a value already
    // in the environment, including one left by an earlier test.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    scenes.Add("SOUND", [](Scene& s) {
      auto& shot = s.CreateObject("Shot").AddComponent<AudioSource>();
      shot.clip = "click";
      auto& crowd = s.CreateObject("Crowd").AddComponent<AudioSource>();
      crowd.clip = "crowd";
      crowd.loop = true;
      crowd.volume = 0.5f;
      auto& music = s.CreateObject("Music").AddComponent<AudioSource>();
      music.clip = "menu-music";
      music.loop = true;
      s.CreateObject("Odd").AddComponent<AudioSource>().clip = "no-such-sound";
    });
  }
  // The scene starts first because the output is built on the running engine. The function returns
  // void, as ASSERT_TRUE requires.
  void BuildSpeakers() {
    Start("SOUND");
    output = std::make_unique<render::AudioOutput>(*engine);
    ASSERT_TRUE(output->HasDevice()) << SDL_GetError();
  }
  AudioSource& Source(const char* path) { return Get<AudioSource>(path); }
  // The frame runs before the update, so the output sees the state the sources were left in by
  // that frame.
  void Step() {
    Frames(1);
    output->Update();
  }
  // The loudest sample the device was sent over the next `ms` milliseconds of output.
  int PeakOver(int ms) {
    // Needs Capture installed through Mix_SetPostMix, as otherwise the frame count never moves and
    // the wait does not end. The first wait lets a twentieth of a second go by, so sound mixed
    // before the latest change stays out of the measurement.
    const long start = gFrames.load();
    while (gFrames.load() - start < kSampleRate / 20) std::this_thread::yield();  // mixed before
    gPeak.store(0);
    const long from = gFrames.load();
    const long crossed = gCrossings.load();
    while (gFrames.load() - from < kSampleRate * ms / 1000) std::this_thread::yield();
    // Divides by the frames that really passed, since whole buffers arrive and the window runs
    // over: 60 crossings in 0.4 s of frames make 150 a second.
    crossings = static_cast<double>(gCrossings.load() - crossed) * kSampleRate /
                static_cast<double>(gFrames.load() - from);
    return gPeak.load();
  }
  double crossings = 0.0;  // a second, over the last PeakOver

  // A member of the derived fixture, so it is destroyed before the engine, which belongs to the
  // base.
  std::unique_ptr<render::AudioOutput> output;
};

TEST_F(SoundOutput, PlayingFollowsEachSource) {
  BuildSpeakers();
  AudioSource& shot = Source("Shot");
  AudioSource& crowd = Source("Crowd");
  // This first update, before anything plays, already fills in the length of each source's sound.
  output->Update();
  EXPECT_FALSE(output->Sounding(shot));
  EXPECT_NEAR(shot.length, 0.03f, 1e-4f) << "a source's clock ends with its sound";

  // Within a frame, as the output follows the sources once a frame after they ran.
  shot.Play();
  crowd.Play();
  // Updated without running a frame, because a whole frame would outlast the 0.03 s click on the
  // game's clock before the output saw it.
  output->Update();
  EXPECT_TRUE(output->Sounding(shot));
  EXPECT_TRUE(output->Sounding(crowd));
  Step();
  EXPECT_FALSE(shot.IsPlaying()) << "a frame is longer than the click";
  // The device plays it out in its own time; a busy machine may lag, so allow two seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Waits in real time: the source's own clock has finished, but the device still has samples to
  // play.
  while (output->Sounding(shot) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(output->Sounding(shot)) << "a one-shot ends";
  EXPECT_TRUE(output->Sounding(crowd)) << "a loop goes on";

  crowd.Stop();
  Step();
  EXPECT_FALSE(output->Sounding(crowd));
  crowd.Play();
  output->Update();
  ASSERT_TRUE(output->Sounding(crowd));
  Object("Crowd").SetActive(false);
  Step();
  EXPECT_FALSE(output->Sounding(crowd)) << "a hidden source falls silent";
  Object("Crowd").SetActive(true);
  // Played again by hand after the object is shown, so this is one more start.
  crowd.Play();
  output->Update();
  ASSERT_TRUE(output->Sounding(crowd));
  engine->Destroy(Object("Crowd"));
  // The object is gone after this step, so from here only the count by clip name is checked, not
  // the source.
  Step();
  // The three starts are the first Play, the one after Stop and the one after the object was shown
  // again.
  EXPECT_EQ(output->Starts("crowd"), 3);
}

TEST_F(SoundOutput, WithoutADeviceTheSourcesStillRunSilently) {
  // Replaces the silent driver chosen by the fixture, and must come before the output is made.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Start("SOUND");
  output = std::make_unique<render::AudioOutput>(*engine);
  EXPECT_FALSE(output->HasDevice());
  EXPECT_TRUE(log.Contains("Sound is off"));
  AudioSource& shot = Source("Shot");
  shot.Play();
  output->Update();
  EXPECT_FALSE(output->Sounding(shot));
  // A start is counted even though no device plays it, so the count follows the sources and not
  // the hardware.
  EXPECT_EQ(output->Starts("click"), 1);
  EXPECT_NEAR(shot.length, 0.03f, 1e-4f) << "its clock still ends with the sound";
}

TEST_F(SoundOutput, WithoutASoundCardALSAPrintsNothingAndOneLineSaysSoundIsOff) {
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound cards";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  Start("SOUND");
  // Taken after the scene has started, so that only lines logged while the output is made are
  // counted.
  const std::size_t before = log.Count();
  ::testing::internal::CaptureStderr();
  output = std::make_unique<render::AudioOutput>(*engine);
  // The capture surrounds the constructor alone, so whatever was printed came from opening the
  // device.
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(output->HasDevice());
  EXPECT_EQ(printed, "");
  EXPECT_EQ(log.Count(), before + 1);
  EXPECT_TRUE(log.Contains("Sound is off"));
}

TEST_F(SoundOutput, AnUnknownClipPlaysASoftToneAndIsLoggedOnce) {
  BuildSpeakers();
  AudioSource& odd = Source("Odd");
  const std::size_t before = log.Count();
  odd.Play();
  output->Update();
  EXPECT_TRUE(output->Sounding(odd));
  odd.Play();
  // The second Play asks for the same unknown clip again, which must not add another line to the
  // log.
  Step();
  std::size_t lines = 0;
  for (const LogLine& line : log.Since(before))
    lines += line.text.find("no-such-sound") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1u);
}

TEST_F(SoundOutput, TheLevelsReachTheDevice) {
  BuildSpeakers();
  // Installed once the device is open. It sees the final mix, so the levels are measured as they
  // are sent out.
  Mix_SetPostMix(Capture, nullptr);
  // The soft tone, looping: every window of 300 ms holds a whole loop, so its peak is steady.
  AudioSource& tone = Source("Odd");
  tone.loop = true;
  tone.Play();
  const struct {
    float db;
    // The 0 dB case has to come first, as its peak is the reference for the rest. The cases after
    // -80 dB also show that the sound comes back from silence.
    bool heard;
  } cases[] = {{0.f, true}, {-80.f, false}, {-20.f, true}, {-6.f, true}};
  int loud = 0;
  for (const auto& c : cases) {
    engine->mixer().SetFloat("SFXVolume", c.db);
    Step();
    const int peak = PeakOver(300);
    if (c.db == 0.f) loud = peak;
    if (!c.heard) {
      EXPECT_EQ(peak, 0) << c.db;
    } else {
      EXPECT_GT(loud, 3000);
      // With a reference peak of 10000, -20 dB should give 1000, within 302: three per cent of the
      // reference plus 2 for rounding.
      EXPECT_NEAR(peak, loud * std::pow(10.f, c.db / 20.f), loud * 0.03f + 2) << c.db;
    }
  }
  // Each level moves its own group only.
  engine->mixer().SetFloat("SFXVolume", 0.f);
  engine->mixer().SetFloat("MusicVolume", -80.f);
  Step();
  EXPECT_NEAR(PeakOver(300), loud, loud * 0.03f + 2);
  // The tone is stopped before the music plays, so a peak of 0 below speaks for the music alone.
  // Sounding is checked too, because music that never started would be just as quiet.
  tone.Stop();
  Source("Music").Play();
  Step();
  EXPECT_TRUE(output->Sounding(Source("Music")));
  EXPECT_EQ(PeakOver(300), 0) << "silent music";
  // Takes the callback off again, so that it does not count the sound of later tests.
  Mix_SetPostMix(nullptr, nullptr);
}

// Only updates of the output follow the start, with no game frame between them, so the
// revolutions, handbrake and velocity set by hand stay as they were set.
TEST_F(SoundOutput, ThePlayersCarIsHeardWhileItDrives) {
  scenes.Add("ROAD", [](Scene& s) {
    GameObject& car = s.CreateObject("Car");
    car.SetTag("PlayerCar");
    car.AddComponent<kit::Vehicle>();
  });
  Start("ROAD");
  output = std::make_unique<render::AudioOutput>(*engine);
  auto& car = Get<kit::Vehicle>("Car");
  Mix_SetPostMix(Capture, nullptr);
  // The note heard follows the dashboard's revolutions: two pulses a revolution.
  for (float rpm : {1500.f, 4500.f}) {
    car.dashboard.rpm = rpm;
    output->Update();
    EXPECT_TRUE(output->EngineSounding());
    PeakOver(100);  // the glide settles
    // The longer window steadies the count: at 1500 rpm it holds about 20 pulses, so one crossing
    // more or less is already the five per cent allowed.
    PeakOver(400);
    EXPECT_NEAR(crossings, rpm / 30.f, rpm / 30.f * 0.05f) << rpm;
  }
  Mix_SetPostMix(nullptr, nullptr);
  EXPECT_FALSE(output->SquealSounding());
  car.input.handbrake = true;
  output->Update();
  EXPECT_FALSE(output->SquealSounding()) << "a handbrake at rest does not squeal";
  // The squeal needs both the handbrake and movement. Only the velocity changes here, so it alone
  // makes the difference from the check before.
  car.gameObject().GetComponent<Rigidbody>()->velocity = {0.f, 0.f, 20.f};
  output->Update();
  EXPECT_TRUE(output->SquealSounding()) << "a handbrake at speed does";
  car.gameObject().SetActive(false);
  output->Update();
  EXPECT_FALSE(output->EngineSounding());
  EXPECT_FALSE(output->SquealSounding());
}

// Replaces the fixture's own scene with the game's scenes and loads the game's settings, both
// before a test creates the engine. The silent driver set by the base fixture stays in force.
class MenuSound : public SoundOutput {
 protected:
  MenuSound() {
    settings =
        Settings::Load(std::filesystem::path(TDK_CONTENT_DIR) / "data" / "settings.json", log);
    scenes = BuildScenes();
  }
};

TEST_F(MenuSound, EveryClipTheScenesUseHasItsOwnSound) {
  CreateEngine();
  int sources = 0;
  for (const SceneRegistry::Entry& scene : scenes.Entries()) {
    engine->LoadScene(scene.name);
    Frames(2);
    engine->ForEachObject(true, [&](GameObject& o) {
      for (const AudioSource* source : o.GetComponents<AudioSource>()) {
        ++sources;
        if (!source->clip.empty()) {
          EXPECT_TRUE(render::AudioOutput::HasSound(source->clip))
              << scene.name << ": " << o.Name() << " plays \"" << source->clip << '"';
        }
      }
      // The sound panel hands its clips to its player when pressed.
      if (const auto* panel = o.GetComponent<soundManager>()) {
        for (const std::string& clip : {panel->click, panel->engine, panel->race}) {
          EXPECT_TRUE(render::AudioOutput::HasSound(clip)) << scene.name << ": " << clip;
        }
      }
      return true;
    });
  }
  // Guards against a walk that found hardly any sources, in which case the checks inside it would
  // have proved little.
  EXPECT_GT(sources, 5);
  for (const char* clip : {"voice-0", "voice-12"}) EXPECT_TRUE(render::AudioOutput::HasSound(clip));
  // A voice clip needs a number after its dash: nothing, a letter or seven digits is refused, as
  // is an empty name.
  for (const char* clip : {"", "voice-", "voice-x", "voice-1234567", "menu-orbit-idle"})
    EXPECT_FALSE(render::AudioOutput::HasSound(clip)) << clip;
}

TEST_F(MenuSound, TheMenuMusicPlaysOnAcrossSceneLoads) {
  Start("MENU", 3);
  output = std::make_unique<render::AudioOutput>(*engine);
  output->Update();
  // Looks the music up afresh on each call, so that after a load it finds whatever object carries
  // the tag then.
  const auto music = [&] { return engine->FindWithTag("MenuMusic")->GetComponent<AudioSource>(); };
  AudioSource* first = music();
  ASSERT_TRUE(output->Sounding(*first));
  // Leaves the menu, comes back and then loads the menu on top of itself. Either return could
  // bring in a second music object, so the count, the pointer and the number of starts are all
  // checked.
  for (const char* scene : {"GARAGE", "MENU", "MENU"}) {
    engine->LoadScene(scene);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(engine->FindGameObjectsWithTag("MenuMusic").size(), 1u) << scene;
    EXPECT_EQ(music(), first) << scene;
    EXPECT_TRUE(output->Sounding(*first)) << scene;
    EXPECT_EQ(output->Starts("menu-music"), 1) << scene << ": never restarted";
  }
}

}  // namespace
}  // namespace tdk::test
