#include <algorithm>

#include "platform/kit/kit.h"

namespace tdk::kit {

void ReplayRecorder::Bind(Binder<ReplayRecorder>& b) {
  b.Method("ToggleRecording", &ReplayRecorder::ToggleRecording)
      .Method("TogglePlayback", &ReplayRecorder::TogglePlayback)
      .Method("IsRecording", &ReplayRecorder::IsRecording)
      .Method("IsPlaying", &ReplayRecorder::IsPlaying)
      .Method("FrameCount", &ReplayRecorder::FrameCount)
      .Method("PlaybackFrame", &ReplayRecorder::PlaybackFrame);
}

int ReplayRecorder::FrameCount() const { return static_cast<int>(frames_.size()); }

void ReplayRecorder::ToggleRecording() {
  if (recording_) {
    recording_ = false;
    return;
  }
  if (playing_) TogglePlayback();
  frames_.clear();
  recording_ = true;
}

void ReplayRecorder::TogglePlayback() {
  if (playing_) {
    Release();
    playing_ = false;
    return;
  }
  if (frames_.empty()) return;
  recording_ = false;
  // The recorded cars' bodies go kinematic: their Vehicles stop moving them and the physics
  // step leaves them where the recording puts them, whatever their drivers ask for.
  for (const auto& frame : frames_) {
    for (const Pose& pose : frame) {
      GameObject* car = pose.car.get();
      Rigidbody* body = car != nullptr ? car->GetComponent<Rigidbody>() : nullptr;
      if (body == nullptr || std::any_of(held_.begin(), held_.end(),
                                         [body](const Held& h) { return h.body.get() == body; }))
        continue;
      held_.push_back({body, body->isKinematic});
      body->isKinematic = true;
      body->velocity = {};
      body->angularVelocity = {};
    }
  }
  playing_ = true;
  ShowFrame(0);
}

void ReplayRecorder::FixedUpdate() {
  if (playing_) {
    // The replay runs on behind the result panels: past the last frame it starts over.
    ShowFrame(playbackFrame_ + 1 < FrameCount() ? playbackFrame_ + 1 : 0);
    return;
  }
  if (!recording_) return;
  // Every car of the loaded scenes has a body in the physics world; poses are taken before
  // this step's integration, so each frame is the world as the previous step left it.
  std::vector<Pose>& frame = frames_.emplace_back();
  engine().physics().ForEachBody([&](Rigidbody& body) {
    GameObject& car = body.gameObject();
    if (car.GetComponent<Vehicle>() == nullptr) return;
    frame.push_back({&car, car.transform().Position(), car.transform().Rotation()});
  });
}

void ReplayRecorder::OnDisable() {
  if (!playing_) return;
  Release();
  playing_ = false;
}

void ReplayRecorder::ShowFrame(int frame) {
  playbackFrame_ = frame;
  for (const Pose& pose : frames_[static_cast<std::size_t>(frame)]) {
    if (GameObject* car = pose.car.get()) {
      car->transform().SetPosition(pose.position);
      car->transform().SetRotation(pose.rotation);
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
