#include "platform/kit/replay_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/kit/vehicle.h"

namespace tdk::kit {

namespace {

constexpr float kUnit = 32767.f;     // a quaternion part of 1
constexpr float kSteerStep = 100.f;  // per degree
constexpr float kSpinStep = 65536.f / 360.f;
constexpr float kCompressionStep = 1e4f;  // per metre
constexpr double kSnap = 1e-4;            // of a step: a frame this near a step shows it

std::int16_t Pack(float value, float scale) {
  return static_cast<std::int16_t>(std::lround(std::clamp(value * scale, -32767.f, 32767.f)));
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void ReplayRecorder::Bind(Binder<ReplayRecorder>& b) {
  b.Method("ToggleRecording", &ReplayRecorder::ToggleRecording)
      .Method("TogglePlayback", &ReplayRecorder::TogglePlayback)
      .Method("IsRecording", &ReplayRecorder::IsRecording)
      .Method("IsPlaying", &ReplayRecorder::IsPlaying)
      .Method("FrameCount", &ReplayRecorder::FrameCount)
      .Method("PlaybackFrame", &ReplayRecorder::PlaybackFrame)
      .Method("RecordedBytes", &ReplayRecorder::RecordedBytes);
}

int ReplayRecorder::FrameCount() const { return frameCount_; }

int ReplayRecorder::RecordedBytes() const {
  std::size_t bytes = tracks_.capacity() * sizeof(Track);
  for (const Track& track : tracks_) bytes += track.samples.capacity() * sizeof(Sample);
  return static_cast<int>(std::min<std::size_t>(bytes, 0x7fffffff));
}

void ReplayRecorder::ToggleRecording() {
  if (recording_) {
    recording_ = false;
    // Growth leaves up to half of each track unused; a finished recording keeps what it holds.
    for (Track& track : tracks_) track.samples.shrink_to_fit();
    tracks_.shrink_to_fit();
    return;
  }
  if (playing_) TogglePlayback();
  tracks_.clear();
  open_.clear();
  frameCount_ = 0;
  recording_ = true;
}

void ReplayRecorder::TogglePlayback() {
  if (playing_) {
    Release();
    playing_ = false;
    return;
  }
  if (frameCount_ == 0) return;
  if (recording_) ToggleRecording();
  // The recorded cars' bodies go kinematic: their Vehicles stop moving them and the physics
  // step leaves them where the recording puts them, whatever their drivers ask for.
  for (const Track& track : tracks_) {
    GameObject* car = track.car.get();
    Rigidbody* body = car != nullptr ? car->GetComponent<Rigidbody>() : nullptr;
    if (body == nullptr || std::any_of(held_.begin(), held_.end(),
                                       [body](const Held& h) { return h.body.get() == body; }))
      continue;
    held_.push_back({body, body->isKinematic});
    body->isKinematic = true;
    body->velocity = {};
    body->angularVelocity = {};
  }
  playing_ = true;
  stepsPlayed_ = 0;
  phase_ = StepsPastFixed();
  Show(0, 0.f);
}

void ReplayRecorder::FixedUpdate() {
  if (playing_) {
    // The replay runs on behind the result panels: past the last frame it starts over.
    stepsPlayed_ = stepsPlayed_ + 1 < frameCount_ ? stepsPlayed_ + 1 : 0;
  } else if (recording_) {
    Record();
  }
}

void ReplayRecorder::Update() {
  if (!playing_) return;
  // Playback keeps the game clock's pace from the moment it began; a frame between two
  // fixed steps shows the cars that share of the way to the next recorded frame, so the
  // replay glides at any frame rate.
  const double at = std::max(stepsPlayed_ + StepsPastFixed() - phase_, 0.0);
  double frame = std::floor(at);
  double between = at - frame;
  // Rounding must not put a frame that lands on a step one step back, or a hair past it.
  if (between > 1.0 - kSnap) {
    frame += 1.0;
    between = 0.0;
  } else if (between < kSnap) {
    between = 0.0;
  }
  Show(std::min(static_cast<int>(frame), frameCount_ - 1), static_cast<float>(between));
}

double ReplayRecorder::StepsPastFixed() const {
  const Time& time = engine().time();
  return (time.timeExact() - time.fixedTimeExact()) / static_cast<double>(time.fixedDeltaTime());
}

void ReplayRecorder::Record() {
  // Every car of the loaded scenes has a body in the physics world; poses are taken before
  // this step's integration, so each frame is the world as the previous step left it.
  const int frame = frameCount_++;
  std::vector<std::size_t> open;
  engine().physics().ForEachBody([&](Rigidbody& body) {
    GameObject& car = body.gameObject();
    const Vehicle* vehicle = car.GetComponent<Vehicle>();
    if (vehicle == nullptr) return;
    const auto it = std::find_if(open_.begin(), open_.end(),
                                 [&](std::size_t i) { return tracks_[i].car.get() == &car; });
    std::size_t index = 0;
    if (it != open_.end()) {
      index = *it;
    } else {
      index = tracks_.size();
      tracks_.push_back({&car, frame, {}});
    }
    open.push_back(index);
    const Quat q = car.transform().Rotation();
    Sample& s = tracks_[index].samples.emplace_back();
    s.position = car.transform().Position();
    s.rotation = {Pack(q.x, kUnit), Pack(q.y, kUnit), Pack(q.z, kUnit), Pack(q.w, kUnit)};
    for (std::size_t w = 0; w < 4; ++w) {
      const WheelState& wheel = vehicle->wheels[w];
      s.steer[w] = Pack(wheel.steer, kSteerStep);
      const float turn = wheel.spin - 360.f * std::floor(wheel.spin / 360.f);
      s.spin[w] = static_cast<std::uint16_t>(std::lround(turn * kSpinStep) & 0xffff);
      s.compression[w] = Pack(wheel.compression, kCompressionStep);
    }
  });
  open_ = std::move(open);
}

void ReplayRecorder::OnDisable() {
  if (!playing_) return;
  Release();
  playing_ = false;
}

void ReplayRecorder::Show(int frame, float between) {
  playbackFrame_ = frame;
  for (const Track& track : tracks_) {
    GameObject* car = track.car.get();
    const int at = frame - track.first;
    if (car == nullptr || at < 0 || at >= static_cast<int>(track.samples.size())) continue;
    const Sample& a = track.samples[static_cast<std::size_t>(at)];
    // The last sample of a track holds: there is nothing to glide toward.
    const Sample& b = at + 1 < static_cast<int>(track.samples.size())
                          ? track.samples[static_cast<std::size_t>(at + 1)]
                          : a;
    auto rotation = [](const Sample& s) {
      const Quat q{s.rotation[0] / kUnit, s.rotation[1] / kUnit, s.rotation[2] / kUnit,
                   s.rotation[3] / kUnit};
      const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
      return Quat{q.x / n, q.y / n, q.z / n, q.w / n};
    };
    car->transform().SetPosition(a.position + (b.position - a.position) * between);
    car->transform().SetRotation(Quat::Slerp(rotation(a), rotation(b), between));
    Vehicle* vehicle = car->GetComponent<Vehicle>();
    if (vehicle == nullptr) continue;
    for (std::size_t w = 0; w < 4; ++w) {
      WheelState& wheel = vehicle->wheels[w];
      wheel.steer = Lerp(a.steer[w], b.steer[w], between) / kSteerStep;
      wheel.compression = Lerp(a.compression[w], b.compression[w], between) / kCompressionStep;
      // Spin wraps: roll on the short way from one sample to the next.
      const int roll = static_cast<std::int16_t>(b.spin[w] - a.spin[w]);
      const float spin = (a.spin[w] + roll * between) / kSpinStep;
      wheel.spin = spin - 360.f * std::floor(spin / 360.f);
    }
  }
}

void ReplayRecorder::Release() {
  for (const Held& held : held_) {
    if (Rigidbody* body = held.body.get()) body->isKinematic = held.wasKinematic;
  }
  held_.clear();
}

}  // namespace tdk::kit
