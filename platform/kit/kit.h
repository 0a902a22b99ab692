#pragma once
// The vehicle kit's components as the game sees them. Designer-facing type names are the
// strings in kTypeName; the game reaches them by type (GetComponent) or by those names.
// The motion model behind Vehicle is the kit's own business: nothing here exposes it.

#include <string>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/kit/car_input.h"

namespace tdk::kit {

/// The global handling preset (one per game run, registered as an engine service).
enum class HandlingPreset { Realistic = 0, SemiArcade = 1, Arcade = 2 };
struct Handling {
  HandlingPreset preset = HandlingPreset::Realistic;  ///< applies to every car
};

/// A drivable car. Obeys `input` every fixed step; its object carries the engine's
/// Rigidbody and a BoxCollider, so trigger volumes see it.
class Vehicle : public Behaviour<Vehicle> {
 public:
  static constexpr std::string_view kTypeName = "Vehicle";
  static void Bind(Binder<Vehicle>& b);
  CarInput input;            ///< what the driver asks for
  float topSpeed = 40.f;     ///< m/s the car can reach
  float acceleration = 8.f;  ///< m/s² at full throttle
  float steerRate = 90.f;    ///< degrees per second at full lock
  /// Current speed along the car's forward axis, m/s.
  float Speed() const;
  /// Current speed in km/h.
  float SpeedKmh() const { return Speed() * 3.6f; }
  /// Stops the car dead (velocity zero).
  void Stop();
  void FixedUpdate() override;
};

/// Drives its car along a route of waypoints (the children of `waypoints`, in the order of
/// the number in their names). Writes the car's input while enabled.
class AiDriver : public Behaviour<AiDriver> {
 public:
  static constexpr std::string_view kTypeName = "AiDriver";
  static void Bind(Binder<AiDriver>& b);
  Ref<GameObject>
      waypoints;  ///< route container; found by the name "Waypoints Container" when unset
  float cruiseSpeed = 20.f;  ///< m/s it aims for on straights (tuning: rises with pool index)
  void FixedUpdate() override;
};

/// The player's controller: keyboard and on-screen pedals, or, when `autopilot` is on, the
/// same steering logic as AiDriver.
class PlayerDriver : public Behaviour<PlayerDriver> {
 public:
  static constexpr std::string_view kTypeName = "PlayerDriver";
  static void Bind(Binder<PlayerDriver>& b);
  bool autopilot = false;     ///< drive itself (headless play)
  float cruiseSpeed = 24.f;   ///< autopilot speed, m/s
  Ref<GameObject> waypoints;  ///< as AiDriver
  void FixedUpdate() override;
};

/// An on-screen driving button (gas pedal tagged "gasClick", handbrake tagged "handbrake").
class TouchButton : public Behaviour<TouchButton> {
 public:
  static constexpr std::string_view kTypeName = "TouchButton";
  static void Bind(Binder<TouchButton>& b);
  bool pressed = false;  ///< held down
};

/// Spawns the player's car from a list of car templates by index.
class CarSpawner : public Behaviour<CarSpawner> {
 public:
  static constexpr std::string_view kTypeName = "CarSpawner";
  static void Bind(Binder<CarSpawner>& b);
  std::vector<Ref<GameObject>> vehicles;  ///< car templates by catalogue index
  int selectedVehicle = 0;                ///< index to spawn
  Ref<GameObject> spawnPoint;             ///< where the player's car starts
  /// Copies vehicles[selectedVehicle] at the spawn point as a root, tags it "PlayerCar" and
  /// gives it a PlayerDriver; returns it (nullptr for an index outside the list).
  GameObject* Spawn();
};

/// The driving camera: follows the car tagged "PlayerCar" in one of several modes.
class ChaseCamera : public Behaviour<ChaseCamera> {
 public:
  static constexpr std::string_view kTypeName = "ChaseCamera";
  static void Bind(Binder<ChaseCamera>& b);
  int mode = 0;       ///< current camera mode
  int modeCount = 4;  ///< modes it cycles through
  /// Advances to the next mode (wrapping).
  void NextMode();
  void LateUpdate() override;
};

/// The intro camera rig's animation: moves the rig along its authored path while enabled.
class RigAnimation : public Behaviour<RigAnimation> {
 public:
  static constexpr std::string_view kTypeName = "RigAnimation";
  static void Bind(Binder<RigAnimation>& b);
  Vec3 velocity{0.f, 0.f, 3.f};  ///< rig motion, units per second, in its own axes
  void Update() override;
};

/// The in-race control panel on VHK_Canvas.
class ControlPanel : public Behaviour<ControlPanel> {
 public:
  static constexpr std::string_view kTypeName = "ControlPanel";
  static void Bind(Binder<ControlPanel>& b);
  Ref<ChaseCamera> chaseCamera;  ///< found on the object tagged "VHKCam" when unset
  int controlScheme = 0;         ///< 0 touch buttons, 1 tilt, 2 wheel, 3 joystick
  /// Advances the chase camera to its next mode.
  void SwitchCamera();
};

/// Records every Vehicle's transform each fixed step from the start of recording and plays
/// the recording back from its first frame.
class ReplayRecorder : public Behaviour<ReplayRecorder> {
 public:
  static constexpr std::string_view kTypeName = "ReplayRecorder";
  static void Bind(Binder<ReplayRecorder>& b);
  /// Starts or stops recording (a new recording replaces the old).
  void ToggleRecording();
  /// Starts playback from the first recorded frame, or stops it.
  void TogglePlayback();
  bool IsRecording() const { return recording_; }
  bool IsPlaying() const { return playing_; }
  /// Recorded fixed steps.
  int FrameCount() const;
  /// Frame of the recording being shown during playback.
  int PlaybackFrame() const { return playbackFrame_; }
  void FixedUpdate() override;

 private:
  struct Pose {
    Ref<GameObject> car;
    Vec3 position;
    Quat rotation;
  };
  std::vector<std::vector<Pose>> frames_;
  bool recording_ = false;
  bool playing_ = false;
  int playbackFrame_ = 0;
};

}  // namespace tdk::kit
