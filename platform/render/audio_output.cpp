#include "platform/render/audio_output.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/kit.h"
#include "platform/render/sound_synth.h"

namespace tdk::render {

namespace {

constexpr float kSilentDb = -80.f;

enum class Group { Music, Effects };

// Channels kept for the sounds that follow the player's car; the rest play the sources.
constexpr int kEngineChannel = 0;
constexpr int kSquealChannel = 1;
constexpr int kChannels = 32;

// Gains of the sounds the output makes itself.
constexpr float kEngineGain = 0.45f;
constexpr float kSquealGain = 0.6f;
constexpr float kClickGain = 0.8f;

// When a car's tyres are heard sliding: a handbrake turn, or full lock at speed.
constexpr float kSlideSpeed = 4.f;       // m/s
constexpr float kCorneringSpeed = 15.f;  // m/s
constexpr float kFullLock = 0.8f;

struct ClipRecipe {
  std::string_view id;
  Samples (*make)();
  Group group;
};

// Every clip id the scenes use, and the sound each plays.
constexpr ClipRecipe kClips[] = {
    {"menu-music", MenuLoop, Group::Music},    {"click", Click, Group::Effects},
    {"engine-rev", EngineRev, Group::Effects}, {"race-start", Countdown, Group::Effects},
    {"countdown", Countdown, Group::Effects},  {"box", Pickup, Group::Effects},
    {"dollar", Pickup, Group::Effects},        {"timetrial", Chime, Group::Effects},
    {"crowd", Crowd, Group::Effects},
};
constexpr std::string_view kVoicePrefix = "voice-";

// A mono 16-bit WAV in memory, so SDL_mixer converts it to whatever the device plays.
std::vector<std::uint8_t> Wav(const Samples& samples) {
  const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
  std::vector<std::uint8_t> wav(44 + bytes);
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) wav[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  const auto put16 = [&](std::size_t at, std::uint16_t v) {
    wav[at] = static_cast<std::uint8_t>(v);
    wav[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  std::memcpy(wav.data(), "RIFF", 4);
  put32(4, 36 + bytes);
  std::memcpy(wav.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, kSampleRate);
  put32(28, kSampleRate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(wav.data() + 36, "data", 4);
  put32(40, bytes);
  for (std::size_t i = 0; i < samples.size(); ++i)
    put16(44 + 2 * i, static_cast<std::uint16_t>(samples[i]));
  return wav;
}

// ALSA writes its own lines to standard error while it looks for a card, a screen of them
// where there is none; the one warning the output logs says it all. Quiet while the device
// opens only, so a later fault of a working device still shows.
class QuietAlsa {
 public:
  QuietAlsa() {
    // SDL links ALSA itself; where it does not, there is nothing to quiet.
    library_ = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (library_ != nullptr)
      setHandler_ = reinterpret_cast<SetHandler>(::dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_ != nullptr) setHandler_(&Ignore);
  }
  ~QuietAlsa() {
    if (setHandler_ != nullptr) setHandler_(nullptr);  // ALSA's own printing again
    if (library_ != nullptr) ::dlclose(library_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void Ignore(const char*, int, const char*, int, const char*, ...) {}

  void* library_ = nullptr;
  SetHandler setHandler_ = nullptr;
};

int MixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

bool AudioOutput::HasSound(std::string_view clip) {
  for (const ClipRecipe& recipe : kClips)
    if (recipe.id == clip) return true;
  if (!clip.starts_with(kVoicePrefix)) return false;
  const std::string_view number = clip.substr(kVoicePrefix.size());
  return !number.empty() && number.size() < 6 &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

float AudioOutput::LevelGain(const AudioMixer& mixer, std::string_view level) {
  float db = 0.f;
  if (!mixer.GetFloat(std::string(level), db)) return 1.f;
  if (!(db > kSilentDb)) return 0.f;
  return std::min(1.f, std::pow(10.f, db / 20.f));
}

struct AudioOutput::Impl {
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    float seconds = 0.f;
    Group group = Group::Effects;
  };
  struct Tracked {
    Ref<AudioSource> source;
    int playCount = 0;
    int channel = -1;
    std::uint64_t play = 0;  // which start of a channel is this source's
    std::string clip;
    bool seen = false;
  };

  Engine& engine;
  bool device = false;
  std::map<std::string, Sound, std::less<>> sounds;
  Sound fallback;
  Sound silence;  // what the engine channel loops while its effect writes the note
  Sound squeal;
  Sound click;
  std::set<std::string, std::less<>> unknown;
  std::vector<Tracked> tracked;
  // The start each channel plays now (0: a click nobody follows), so a finished channel
  // handed to another source is never taken for the old one.
  std::array<std::uint64_t, kChannels> owner{};
  std::uint64_t plays = 0;
  std::map<std::string, int, std::less<>> starts;
  Ref<GameObject> lastPressed;

  EngineVoice voice;
  std::atomic<float> rpm{0.f};
  std::vector<std::int16_t> voiceBuffer;
  int deviceChannels = 2;

  explicit Impl(Engine& e);
  ~Impl();
  Sound Make(const Samples& samples, Group group);
  const Sound& Find(const std::string& clip);
  bool Ours(const Tracked& t) const {
    return device && t.channel >= 0 && owner[static_cast<std::size_t>(t.channel)] == t.play &&
           Mix_Playing(t.channel) != 0;
  }
  void Halt(Tracked& t) {
    if (Ours(t)) Mix_HaltChannel(t.channel);
    t.channel = -1;
  }
  void Follow(AudioSource& source, float music, float effects);
  void Start(Tracked& t, AudioSource& source, const Sound& sound);
  void FollowCar(float effects);
  void ClickOnPress(float effects);

  static void EngineEffect(int, void* stream, int bytes, void* self);
};

AudioOutput::Impl::Impl(Engine& e) : engine(e) {
  const QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine.log().Warning(std::string("Sound is off, no audio: ") + SDL_GetError());
  } else if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    engine.log().Warning(std::string("Sound is off, no audio device: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    device = true;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    deviceChannels = channels;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(2);
    // The engine note is written straight into its channel, so it can follow every block.
    if (format == AUDIO_S16SYS && (channels == 1 || channels == 2) && frequency == kSampleRate)
      Mix_RegisterEffect(kEngineChannel, &Impl::EngineEffect, nullptr, this);
    else
      engine.log().Warning("The sound device's format leaves the engine note silent");
  }
  for (const ClipRecipe& recipe : kClips)
    sounds.emplace(std::string(recipe.id), Make(recipe.make(), recipe.group));
  fallback = Make(SoftTone(), Group::Effects);
  silence = Make(Samples(static_cast<std::size_t>(kSampleRate / 10), 0), Group::Effects);
  squeal = Make(TyreSqueal(), Group::Effects);
  click = Make(Click(), Group::Effects);
}

AudioOutput::Impl::~Impl() {
  if (!device) return;
  Mix_HaltChannel(-1);
  Mix_UnregisterAllEffects(kEngineChannel);
  for (auto& [id, sound] : sounds) Mix_FreeChunk(sound.chunk);
  for (Sound* s : {&fallback, &silence, &squeal, &click}) Mix_FreeChunk(s->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput::Impl::Sound AudioOutput::Impl::Make(const Samples& samples, Group group) {
  Sound s;
  s.seconds = static_cast<float>(samples.size()) / static_cast<float>(kSampleRate);
  s.group = group;
  if (device) {
    const std::vector<std::uint8_t> wav = Wav(samples);
    s.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (s.chunk == nullptr) engine.log().Warning(std::string("A sound failed: ") + Mix_GetError());
  }
  return s;
}

const AudioOutput::Impl::Sound& AudioOutput::Impl::Find(const std::string& clip) {
  if (auto it = sounds.find(clip); it != sounds.end()) return it->second;
  // Only dialogue lines are missing from the table: each gets its own voice when first heard.
  if (HasSound(clip))
    return sounds
        .emplace(clip, Make(Voice(std::stoi(clip.substr(kVoicePrefix.size()))), Group::Effects))
        .first->second;
  if (unknown.insert(clip).second)
    engine.log().Warning("No sound for the clip \"" + clip + "\"; a soft tone stands in");
  return fallback;
}

void AudioOutput::Impl::Start(Tracked& t, AudioSource& source, const Sound& sound) {
  Halt(t);
  // A looping clip sounds once however many sources play it: the menu's music as a new
  // menu brings its copy, the crowds of a track.
  if (source.loop) {
    for (const Tracked& other : tracked)
      if (&other != &t && other.clip == source.clip && Ours(other)) return;
  }
  ++starts[source.clip];
  if (!device || sound.chunk == nullptr) return;
  const int channel = Mix_PlayChannel(-1, sound.chunk, source.loop ? -1 : 0);
  if (channel < 0) return;  // every channel busy: this one goes unheard
  t.play = ++plays;
  owner[static_cast<std::size_t>(channel)] = t.play;
  t.channel = channel;
}

void AudioOutput::Impl::Follow(AudioSource& source, float music, float effects) {
  auto it = std::find_if(tracked.begin(), tracked.end(),
                         [&](const Tracked& t) { return t.source.get() == &source; });
  if (it == tracked.end()) {
    tracked.push_back({&source, 0, -1, 0, source.clip, false});
    it = tracked.end() - 1;
  }
  Tracked& t = *it;
  t.seen = true;
  // A source without a clip is silent, as a player waiting to be given one.
  if (source.clip.empty()) {
    Halt(t);
    t.playCount = source.playCount;
    t.clip.clear();
    return;
  }
  const Sound& sound = Find(source.clip);
  // The source's own clock ends a one-shot when the sound does.
  source.length = sound.seconds;
  const bool playing = source.IsPlaying();
  if (source.playCount != t.playCount || source.clip != t.clip) {
    t.playCount = source.playCount;
    t.clip = source.clip;
    if (playing) Start(t, source, sound);
  } else if (!playing) {
    Halt(t);
  }
  if (Ours(t)) {
    const float group = sound.group == Group::Music ? music : effects;
    Mix_Volume(t.channel, MixVolume(std::clamp(source.volume, 0.f, 1.f) * group));
  }
}

void AudioOutput::Impl::FollowCar(float effects) {
  const GameObject* car = engine.FindWithTag(kit::NamesOf(engine).playerCarTag);
  const auto* vehicle = car != nullptr ? car->GetComponent<kit::Vehicle>() : nullptr;
  if (vehicle == nullptr || !vehicle->IsActiveAndEnabled()) {
    if (device) Mix_HaltChannel(kEngineChannel), Mix_HaltChannel(kSquealChannel);
    return;
  }
  rpm.store(std::max(vehicle->dashboard.rpm, 0.f));
  const float speed = std::fabs(vehicle->Speed());
  const bool sliding = speed > kSlideSpeed &&
                       (vehicle->input.handbrake ||
                        (std::fabs(vehicle->input.steer) > kFullLock && speed > kCorneringSpeed));
  if (!device) return;
  if (Mix_Playing(kEngineChannel) == 0 && silence.chunk != nullptr)
    Mix_PlayChannel(kEngineChannel, silence.chunk, -1);
  Mix_Volume(kEngineChannel, MixVolume(kEngineGain * effects));
  if (!sliding) {
    Mix_HaltChannel(kSquealChannel);
  } else {
    if (Mix_Playing(kSquealChannel) == 0 && squeal.chunk != nullptr)
      Mix_PlayChannel(kSquealChannel, squeal.chunk, -1);
    Mix_Volume(kSquealChannel, MixVolume(kSquealGain * effects));
  }
}

void AudioOutput::Impl::ClickOnPress(float effects) {
  GameObject* pressed = engine.ui().Pressed();
  if (pressed == lastPressed.get()) return;
  lastPressed = pressed;
  for (GameObject* o = pressed; o != nullptr; o = o->Parent()) {
    if (const auto* button = o->GetComponent<ui::Button>()) {
      if (button->IsUsable() && device && click.chunk != nullptr) {
        const int channel = Mix_PlayChannel(-1, click.chunk, 0);
        if (channel >= 0) {
          owner[static_cast<std::size_t>(channel)] = 0;
          Mix_Volume(channel, MixVolume(kClickGain * effects));
        }
      }
      return;
    }
  }
}

void AudioOutput::Impl::EngineEffect(int, void* stream, int bytes, void* self) {
  auto& impl = *static_cast<Impl*>(self);
  const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / impl.deviceChannels;
  if (static_cast<int>(impl.voiceBuffer.size()) < frames)
    impl.voiceBuffer.resize(static_cast<std::size_t>(frames));
  impl.voice.Fill(impl.voiceBuffer.data(), frames, impl.rpm.load());
  auto* out = static_cast<std::int16_t*>(stream);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < impl.deviceChannels; ++c)
      out[i * impl.deviceChannels + c] = impl.voiceBuffer[static_cast<std::size_t>(i)];
}

AudioOutput::AudioOutput(tdk::Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
AudioOutput::~AudioOutput() = default;

bool AudioOutput::HasDevice() const { return impl_->device; }

void AudioOutput::Update() {
  Impl& p = *impl_;
  const kit::GameNames& names = kit::NamesOf(p.engine);
  const float music = LevelGain(p.engine.mixer(), names.musicLevel);
  const float effects = LevelGain(p.engine.mixer(), names.effectsLevel);
  for (Impl::Tracked& t : p.tracked) t.seen = false;
  p.engine.ForEachObject(false, [&](GameObject& o) {
    for (AudioSource* source : o.GetComponents<AudioSource>())
      if (source->IsActiveAndEnabled()) p.Follow(*source, music, effects);
    return true;
  });
  // Sources destroyed, disabled or in a hidden subtree fall silent.
  for (Impl::Tracked& t : p.tracked)
    if (!t.seen) p.Halt(t);
  std::erase_if(p.tracked, [](const Impl::Tracked& t) { return !t.seen; });
  p.FollowCar(effects);
  p.ClickOnPress(effects);
}

bool AudioOutput::Sounding(const AudioSource& source) const {
  for (const Impl::Tracked& t : impl_->tracked)
    if (t.source.get() == &source) return impl_->Ours(t);
  return false;
}

int AudioOutput::Starts(std::string_view clip) const {
  const auto it = impl_->starts.find(clip);
  return it == impl_->starts.end() ? 0 : it->second;
}

bool AudioOutput::EngineSounding() const {
  return impl_->device && Mix_Playing(kEngineChannel) != 0;
}

bool AudioOutput::SquealSounding() const {
  return impl_->device && Mix_Playing(kSquealChannel) != 0;
}

}  // namespace tdk::render
