#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"

namespace tdk::kit {

/// What a replay recorder is doing.
enum class ReplayMode { Neutral = 0, Playing = 1, Recording = 2 };

/// Records every Vehicle's transform and wheels each fixed step from the start of recording
/// and plays the recording back from its first frame, posing the cars between recorded steps
/// on frames that fall between them. While it plays, the recorded cars' bodies are
/// kinematic, so their Vehicles leave them to the recording whatever their drivers ask;
/// stopping hands them back, standing where the replay left them.
class ReplayRecorder : public Behaviour<ReplayRecorder> {
 public:
  static constexpr std::string_view kTypeName = "ReplayRecorder";
  static void Bind(Binder<ReplayRecorder>& b);
  /// Starts or stops recording (a new recording replaces the old).
  void ToggleRecording();
  /// Starts playback from the first recorded frame, or stops it.
  void TogglePlayback();
  /// True while recording.
  bool IsRecording() const { return recording_; }
  /// True while playing back.
  bool IsPlaying() const { return playing_; }
  /// Recorded fixed steps.
  int FrameCount() const;
  /// Frame of the recording being shown during playback (the earlier one between two).
  int PlaybackFrame() const { return playbackFrame_; }
  /// Bytes the recording holds.
  int RecordedBytes() const;
  /// Records this step's poses, or moves playback on to the next recorded frame.
  void FixedUpdate() override;
  /// While playing, poses the cars where this frame's time falls between recorded frames.
  void Update() override;
  /// Hands the cars back to their drivers.
  void OnDisable() override;

 private:
  // One car at one step, packed: the position exact, the rest to well under what shows.
  struct Sample {
    Vec3 position;
    std::array<std::int16_t, 4> rotation;     // quaternion × 32767
    std::array<std::int16_t, 4> steer;        // hundredths of a degree
    std::array<std::uint16_t, 4> spin;        // 65536ths of a turn
    std::array<std::int16_t, 4> compression;  // tenths of a millimetre
  };
  // A car's samples, one a step from frame `first` on; a car missing from a step (hidden,
  // destroyed) ends its track, and one coming back starts another.
  struct Track {
    Ref<GameObject> car;
    int first = 0;
    std::vector<Sample> samples;
  };
  struct Held {
    Ref<Rigidbody> body;
    bool wasKinematic;
  };
  void Record();
  double StepsPastFixed() const;
  void Show(int frame, float between);
  void Release();
  std::vector<Track> tracks_;
  std::vector<std::size_t> open_;  // tracks the last recorded step added to
  int frameCount_ = 0;
  std::vector<Held> held_;  // the cars' bodies, kinematic while playback poses them
  bool recording_ = false;
  bool playing_ = false;
  int stepsPlayed_ = 0;  // fixed steps since playback began, wrapping with the recording
  double phase_ = 0.0;   // steps past the last fixed step when playback began
  int playbackFrame_ = 0;
};

}  // namespace tdk::kit
