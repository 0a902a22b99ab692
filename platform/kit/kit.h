#pragma once
// The vehicle kit's components as the game sees them. Designer-facing type names are the
// strings in kTypeName; the game reaches them by type (GetComponent) or by those names.
// The motion model behind Vehicle is the kit's own business: nothing here exposes it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/kit/car_input.h"
#include "platform/kit/finger.h"
#include "platform/kit/route.h"

namespace tdk::kit {

/// The global handling preset (one per game run, registered as an engine service).
enum class HandlingPreset { Realistic = 0, SemiArcade = 1, Arcade = 2 };
struct Handling {
  HandlingPreset preset = HandlingPreset::Realistic;  ///< applies to every car
};

/// What a handling preset means for the car: tyres, brakes and the driving aids.
struct HandlingTuning {
  float grip;            ///< multiplies the steering rate
  float lateralGrip;     ///< m/s² of sideways pull the tyres hold: caps the turn rate at speed
  float brakeDecel;      ///< m/s² at full brake
  float handbrakeDecel;  ///< m/s² while the handbrake is held
  float coastDecel;      ///< m/s² rolling with no pedal
  float rollInfluence;   ///< share of the tyres' side force that rolls the body (anti-roll)
  float steerOverGrip;   ///< steering help: most turn the wheel asks for, in shares of what the
                         ///< tyres hold (0: no help)
  float overspeedBleed;  ///< share of the speed above topSpeed shed per second (after a push)
  float boostCeiling;    ///< most speed a push gives, in multiples of topSpeed
};
/// The tuning of a preset.
const HandlingTuning& TuningFor(HandlingPreset preset);
/// "Realistic", "SemiArcade" or "Arcade".
std::string HandlingPresetName(HandlingPreset preset);

/// How the player's car is driven in this run (an engine service registered by the app).
struct DriveSettings {
  bool autopilot = true;  ///< the spawned player car drives itself (headless play)
};

/// Units the dashboards show speed in.
enum class SpeedUnit { Kmh = 0, Mph = 1 };

/// The kit's settings (one per game run, registered as an engine service).
struct KitSettings {
  SpeedUnit units = SpeedUnit::Kmh;  ///< speed read-outs
  /// Its fields for reflection ("units").
  static void Bind(RecordBinder<KitSettings>& b);
};
/// The engine's KitSettings service, or the defaults when none was registered.
const KitSettings& SettingsOf(const Engine& engine);

/// Which turn indicators flash.
enum class IndicatorState { Off = 0, Right = 1, Left = 2, All = 3 };

/// What a car's instruments read. The Vehicle fills the drivetrain values every fixed step
/// from its motion; the switches (lights, indicators) are the driver's and stay as set.
struct DashboardValues {
  float speedKmh = 0.f;                             ///< speed over the ground, km/h, never negative
  float rpm = 0.f;                                  ///< engine revolutions per minute
  float maxRpm = 7000.f;                            ///< the rev limit
  float gear = 0.f;                                 ///< gear index, 0 = first
  bool neutral = true;                              ///< no gear engaged
  bool changingGear = false;                        ///< a shift is under way
  int direction = 1;                                ///< 1 forward, -1 reverse
  bool abs = false;                                 ///< anti-lock braking is working
  bool esp = false;                                 ///< stability control is working
  bool parkingBrake = false;                        ///< the handbrake is on
  bool headlights = false;                          ///< switch: the lights are on
  IndicatorState indicators = IndicatorState::Off;  ///< switch: the indicators
  float engineHeat = 20.f;                          ///< engine temperature, °C
  float fuel = 50.f;                                ///< litres in the tank
  /// Its fields for reflection, by these names.
  static void Bind(RecordBinder<DashboardValues>& b);
};

/// One wheel as drawn and replayed, in the order front left, front right, rear left, rear right.
struct WheelState {
  float steer = 0.f;        ///< degrees the wheel is turned about the car's up axis (+ right)
  float spin = 0.f;         ///< degrees the wheel has rolled about its axle, wrapped to 0–360
  float compression = 0.f;  ///< metres the suspension is pushed in from its rest length
  /// Its fields for reflection, by these names.
  static void Bind(RecordBinder<WheelState>& b);
};

class Chassis;

/// A drivable car: a Bullet raycast vehicle on the object's Rigidbody, its body the object's
/// BoxCollider, with four wheels hung under that box. Obeys `input` every fixed step; needs
/// ground (a solid box) under its wheels.
class Vehicle : public Behaviour<Vehicle> {
 public:
  static constexpr std::string_view kTypeName = "Vehicle";
  static void Bind(Binder<Vehicle>& b);
  CarInput input;                    ///< what the driver asks for
  float topSpeed = 40.f;             ///< m/s the car can reach
  float acceleration = 8.f;          ///< m/s² at full throttle
  float steerRate = 90.f;            ///< most degrees per second the steering turns the car
  int gears = 5;                     ///< forward gears, sharing the speed range evenly
  float idleRpm = 800.f;             ///< revolutions at rest and at the bottom of each gear
  float maxRpm = 7000.f;             ///< revolutions at the top of each gear
  float shiftTime = 0.25f;           ///< seconds a gear change takes
  float fuelPerSecond = 0.02f;       ///< litres burnt a second at full throttle
  float reverseSpeed = 8.f;          ///< m/s the car can reach in reverse
  DashboardValues dashboard;         ///< what the instruments read
  std::array<WheelState, 4> wheels;  ///< the wheels as they stand after the last fixed step
  /// Current speed along the car's forward axis, m/s.
  float Speed() const;
  /// Current speed in km/h.
  float SpeedKmh() const { return Speed() * 3.6f; }
  /// Stops the car dead (velocity zero); a car in reverse stays in it.
  void Stop();
  /// The gearbox is in reverse: the brake drives the car backwards and the gas brakes.
  bool Reversing() const { return reversing_; }
  /// The handling in force: the engine's Handling service, Realistic when there is none.
  const HandlingTuning& Tuning() const;
  /// The name of the handling preset in force (the driver's `handling` field).
  std::string HandlingName() const;
  /// Yaw rate the car can hold at full lock at `speed` m/s, degrees per second: the steering
  /// geometry at low speed, `steerRate`, then the tyres' grip.
  float TurnRate(float speed) const;
  /// Height of the object's origin over level ground with the car standing on it, m: where to
  /// place a car above the road.
  float RestHeight() const;
  /// Gives the object a Rigidbody when it has none, under gravity.
  void Awake() override;
  /// Takes up its chassis afresh.
  void OnEnable() override;
  /// Takes its chassis out of the world.
  void OnDisable() override;
  /// Obeys `input`: engine, gearbox, brakes and steering for the physics step to apply; the
  /// wheels and the dashboard are read at the end of that step.
  void FixedUpdate() override;

  /// Radius of each wheel, m.
  static constexpr float kWheelRadius = 0.35f;
  /// Suspension length at rest (no load), m.
  static constexpr float kSuspensionRest = 0.3f;
  /// Steering angle at full lock, degrees.
  static constexpr float kFullLock = 32.f;

 private:
  HandlingPreset Preset() const;
  Rigidbody* Body() const;
  bool TakeChassis(Rigidbody& body);
  void Box(Vec3& center, Vec3& half) const;
  float Wheelbase() const;
  float SteerAngle(float speed, float steer) const;
  float DriveForce(float speed, float throttle, float dt);
  float ReverseForce(float speed, float throttle);
  bool StabilityControl(float speed, float steerAngle, float brakes[4]);
  float BandTop(int gear) const;
  float Revs(float speed) const;
  void ReadWheels();
  friend class Chassis;
  void AfterStep();             // the step's outcome: the wheels and the instruments
  Chassis* chassis_ = nullptr;  // attached to the body's Bullet side by the physics world
  float throttle_ = 0.f;        // as obeyed in the step under way
  int gear_ = 0;
  bool reversing_ = false;
  float shiftLeft_ = 0.f;  // seconds of the gear change under way
  // The car's own body and box, looked up again only when gone (or copied from another car).
  mutable Ref<Rigidbody> body_;
  mutable Ref<BoxCollider> box_;
  mutable ServiceRef<Handling> handling_;
};

/// Drives its car along a route of waypoints (the children of `waypoints`, in the order of
/// the number in their names). Writes the car's input while enabled.
class AiDriver : public Behaviour<AiDriver> {
 public:
  static constexpr std::string_view kTypeName = "AiDriver";
  static void Bind(Binder<AiDriver>& b);
  Ref<GameObject>
      waypoints;  ///< route container; found by the name "Waypoints Container" when unset
  float cruiseSpeed = 20.f;    ///< m/s it aims for on straights (tuning: rises with pool index)
  float cornerMargin = 0.85f;  ///< share of the grip it uses in turns (tuning: its skill)
  float roadWidth = 10.f;      ///< metres of road it may use to pass a slower car
  bool loop = true;  ///< the route is a circuit; on a point-to-point route it stops at the end
  int resets = 0;    ///< times it was put back on the road after being stuck or turned round
  /// Index (in route order) of the waypoint it drives to; -1 before its first step.
  int NextWaypoint() const { return progress_.next; }
  /// Re-finds its place on the route when switched on.
  void OnEnable() override;
  /// Steers and paces the car for this step, and puts it back on the road when it is lost.
  void FixedUpdate() override;

 private:
  Ref<Vehicle> car_;  // the car it drives, kept between steps
  Route route_;
  RouteProgress progress_;
  TrafficWatch traffic_;
};

class TouchButton;
class DrivingControls;

/// The player's controller: keyboard, gamepad and the on-screen controls, or, when
/// `autopilot` is on, the same steering logic as AiDriver.
class PlayerDriver : public Behaviour<PlayerDriver> {
 public:
  static constexpr std::string_view kTypeName = "PlayerDriver";
  static void Bind(Binder<PlayerDriver>& b);
  bool autopilot = false;      ///< drive itself (headless play); wins over every control
  float cruiseSpeed = 24.f;    ///< autopilot speed, m/s
  float cornerMargin = 0.85f;  ///< autopilot: share of the grip it uses in turns
  float roadWidth = 10.f;      ///< autopilot: metres of road it may use to pass
  bool loop = true;            ///< autopilot: as AiDriver
  Ref<GameObject> waypoints;   ///< as AiDriver
  float padDeadZone = 0.15f;   ///< share of a gamepad stick's travel that steers nothing
  int resets = 0;  ///< times the car was put back on the road, asked or after being lost
  /// Puts the car back on the road at the waypoint it passed last, facing along the route, on
  /// the next fixed step (so also when asked while the game is paused).
  void PutBack();
  /// Re-finds its place on the route and its pedals when switched on.
  void OnEnable() override;
  /// Writes the car's input: the autopilot, or the sum of the keyboard (arrows or W-A-S-D,
  /// Space for the handbrake), the "Horizontal"/"Vertical" axes, the gamepad (left stick
  /// steers, right trigger gas, left trigger brake, A handbrake), the gas pedal and the
  /// on-screen scheme. In either mode the car is put back on the road when asked or when it
  /// has been stuck or facing the wrong way for a few seconds, as a rival is; a pressed
  /// handbrake pedal holds the car and keeps it where it stands.
  void FixedUpdate() override;

 private:
  TouchButton* Pedal(Ref<TouchButton>& cached, std::string_view tag);
  CarInput Manual(const TouchButton* gas);
  Ref<Vehicle> car_;  // the car it drives, kept between steps
  Route route_;
  RouteProgress progress_;
  TrafficWatch traffic_;
  Ref<TouchButton> gas_;
  Ref<TouchButton> handbrake_;
  Ref<DrivingControls> controls_;
  int pedalSearch_ = 0;  // steps until the next search for a missing pedal or control
  bool putBackAsked_ = false;
};

/// An on-screen driving button (gas pedal tagged "gasClick", handbrake tagged "handbrake").
class TouchButton : public Behaviour<TouchButton> {
 public:
  static constexpr std::string_view kTypeName = "TouchButton";
  static void Bind(Binder<TouchButton>& b);
  bool pressed = false;  ///< held down
  /// A touch that begins on the button holds it until that finger lifts.
  void Update() override;

 private:
  Finger finger_;
  bool held_ = false;  // a finger holds it (`pressed` may be set apart from fingers)
};

/// An on-screen steering wheel: a finger that goes down on it turns it round with the drag;
/// let go, it turns back to the centre.
class SteeringWheel : public Behaviour<SteeringWheel> {
 public:
  static constexpr std::string_view kTypeName = "SteeringWheel";
  static void Bind(Binder<SteeringWheel>& b);
  float maxAngle = 180.f;         ///< degrees of wheel turn to full lock, either way
  float returnSpeed = 540.f;      ///< degrees a second it turns back once let go
  float angle = 0.f;              ///< degrees turned, + clockwise (to the right)
  Ref<ui::RectTransform> marker;  ///< a mark at the wheel's top, moved round with it
  /// -1 full left .. 1 full right.
  float Steer() const;
  /// Turns with the finger, or back to the centre.
  void Update() override;
  /// Lets go.
  void OnDisable() override;

 private:
  Finger finger_;
  bool gripped_ = false;  // grip_ holds the finger's last angle about the centre
  float grip_ = 0.f;
};

/// An on-screen stick: a finger that goes down on it drags the knob up to `radius` from the
/// centre; let go, it springs back.
class Joystick : public Behaviour<Joystick> {
 public:
  static constexpr std::string_view kTypeName = "Joystick";
  static void Bind(Binder<Joystick>& b);
  float radius = 100.f;         ///< canvas units of knob travel to full deflection
  Vec2 value;                   ///< x right, y up, within the unit circle
  Ref<ui::RectTransform> knob;  ///< drawn where the finger holds it
  /// Follows the finger, or springs back.
  void Update() override;
  /// Lets go.
  void OnDisable() override;

 private:
  void Show();
  Finger finger_;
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

 private:
  void SpawnByName() { Spawn(); }  // the bind table's "Spawn": a handle has no Value form
};

/// Shows the driving canvas and has its CarSpawner spawn car `vehicle` (the first car when
/// the list has no such index). The car tagged "PlayerCar" then drives for the player alone:
/// its AiDriver goes and its own navigation markers (children tagged "BlipperCar") hide.
/// Returns that car, or nullptr when there is none.
GameObject* SpawnPlayerCar(Engine& engine, GameObject* canvas, int vehicle);

/// The driving camera: follows the car tagged "PlayerCar" in one of several modes.
class ChaseCamera : public Behaviour<ChaseCamera> {
 public:
  static constexpr std::string_view kTypeName = "ChaseCamera";
  static void Bind(Binder<ChaseCamera>& b);
  int mode = 0;            ///< current camera mode
  int modeCount = 4;       ///< modes it cycles through
  Ref<GameObject> target;  ///< the car followed; found by the tag "PlayerCar" when unset
  /// Camera place per mode, in the car's axes (x right, y up, z forward); mode 0 takes its
  /// place from `distance` and `height` instead.
  std::vector<Vec3> offsets{
      {0.f, 2.6f, -6.5f}, {0.f, 1.9f, -4.5f}, {0.f, 7.f, -11.f}, {0.f, 1.15f, 0.4f}};
  float lookAhead = 4.f;   ///< m ahead of the car the camera looks at
  float lookHeight = 1.f;  ///< m above the car the camera looks at
  float smoothing = 6.f;   ///< how fast the camera catches up, per second
  int bonnetMode = 3;      ///< the mode fixed to the car, with no follow lag (-1: none)
  float distance = 6.5f;   ///< m behind the car in mode 0; set by the orientation at start
  float height = 2.6f;     ///< m above the car in mode 0; likewise
  float pitchAngle = 0.f;  ///< degrees the mode-0 view tilts down past the look at the car
  /// m ahead of the car the mode-0 view looks at; set by the orientation at start, so the car
  /// sits low in the picture with the road and the cars ahead above it.
  float chaseLookAhead = 4.f;
  int landscapemode = 0;  ///< the stored orientation read when created: not 0 is landscape

  /// Store key of the orientation the race runs in (the game's own setting).
  static constexpr std::string_view kLandscapeKey = "landscapemode";
  /// Mode-0 distance, height and pitch of each orientation.
  static constexpr float kLandscapeDistance = 6.f, kLandscapeHeight = 2.3f, kLandscapePitch = 17.f;
  static constexpr float kPortraitDistance = 3.f, kPortraitHeight = 10.f, kPortraitPitch = 5.f;
  /// Our own framing of each orientation: the mode-0 look-ahead, and the vertical field of view
  /// of a Camera on the rig (a portrait screen is narrow, so it opens wider to show the road).
  static constexpr float kLandscapeLookAhead = 30.f, kLandscapeFieldOfView = 60.f;
  static constexpr float kPortraitLookAhead = 9.f, kPortraitFieldOfView = 72.f;

  /// Advances to the next mode (wrapping).
  void NextMode();
  /// Turns the screen to landscape now; stores nothing.
  void LandScapeModeOn();
  /// Turns the screen to portrait now; stores nothing.
  void PortraidModeOn();
  /// Reads the stored orientation (when the engine has a store) and turns the screen to it.
  void Awake() override;
  /// Takes the mode-0 values and the field of view of that orientation and logs "LandScape" or
  /// "Portraid".
  void Start() override;
  /// Follows the car after it moved this frame.
  void LateUpdate() override;

 private:
  int search_ = 0;  // frames until the next search for a missing car
  bool placed_ = false;
  bool stored_ = false;  // the orientation came from the store
};

/// The intro camera rig's animation: moves the rig along its authored path while enabled.
class RigAnimation : public Behaviour<RigAnimation> {
 public:
  static constexpr std::string_view kTypeName = "RigAnimation";
  static void Bind(Binder<RigAnimation>& b);
  Vec3 velocity{0.f, 0.f, 3.f};  ///< rig motion, units per second, in its own axes
  /// Moves the rig by this frame's share of `velocity`.
  void Update() override;
};

/// The in-race control panel on VHK_Canvas.
class ControlPanel : public Behaviour<ControlPanel> {
 public:
  static constexpr std::string_view kTypeName = "ControlPanel";
  static void Bind(Binder<ControlPanel>& b);
  Ref<ChaseCamera> chaseCamera;  ///< found on the object tagged "VHKCam" when unset
  int controlScheme = 0;  ///< mobile controller setting: 0 touch, 1 tilt, 2 wheel, 3 joystick
  /// The back key presses it; found at "Canvas/Pause" when unset.
  Ref<ui::Button> pauseButton;
  /// The back key presses it instead while it is usable (the pause menu is open); found at
  /// "Canvas/PauseMenu/Continue" when unset.
  Ref<ui::Button> resumeButton;

  /// Store key of the in-race scheme (the game's own setting, apart from the menu's).
  static constexpr std::string_view kSchemeKey = "chosecontrol";

  /// Advances the chase camera to its next mode.
  void SwitchCamera();
  /// Has the car tagged "PlayerCar" put back on the road (PlayerDriver::PutBack).
  void PutCarBack();
  /// Applies the stored scheme when the engine has a store.
  void Start() override;
  /// C or a gamepad's Y switches the camera; R or a gamepad's Back puts the car back on the
  /// road; the back key (Escape) or a gamepad's Start resumes from the pause menu when it is
  /// open, and pauses otherwise.
  void Update() override;
  /// Store and apply scheme 0, 1, 2 or 3.
  void CheckTouchScreen() { Choose(0); }
  void CheckGyro() { Choose(1); }
  void CheckSteeringWheel() { Choose(2); }
  void CheckJoystick() { Choose(3); }
  /// Sets the mobile controller setting; a code outside 0 to 3 leaves it as it is.
  void Apply(int code);

 private:
  void Choose(int code);
};

/// The on-screen driving controls of the mobile controller setting: shows the widgets of the
/// scheme the panel has chosen, hides the others, and reads them with the brake pedal.
class DrivingControls : public Behaviour<DrivingControls> {
 public:
  static constexpr std::string_view kTypeName = "DrivingControls";
  static void Bind(Binder<DrivingControls>& b);
  Ref<ControlPanel> panel;               ///< its scheme is followed; found above when unset
  std::vector<Ref<GameObject>> schemes;  ///< each scheme's widgets, by code, shown alone
  Ref<TouchButton> left;                 ///< scheme 0 steers with these two
  Ref<TouchButton> right;
  Ref<SteeringWheel> wheel;  ///< scheme 2
  Ref<Joystick> stick;       ///< scheme 3: across steers, up is gas, down brakes
  Ref<TouchButton> brake;    ///< the brake pedal of every scheme
  int shown = -1;            ///< the scheme whose widgets show; -1 before the first frame
  /// The held axis scheme 1 steers by: the device's sideways lean, -1 .. 1 (the front end
  /// feeds it from the tilt sensor, or on a desktop from the mouse or keys).
  static constexpr std::string_view kTiltAxis = "Tilt";
  /// What the shown scheme's widgets ask for.
  CarInput Read() const;
  /// Shows the widgets of the panel's scheme when it changed.
  void Update() override;
};

/// What a replay recorder is doing.
enum class ReplayMode { Neutral = 0, Playing = 1, Recording = 2 };

class ReplayRecorder;

/// The dashboard inputs of a driving canvas: each frame, the values of the active player
/// vehicle (the Vehicle of the car tagged "PlayerCar") and the replay mode, for the
/// dashboard on the same object to show. Without a player vehicle the values stay as they
/// were last read.
class DashboardInputs : public Behaviour<DashboardInputs> {
 public:
  static constexpr std::string_view kTypeName = "DashboardInputs";
  static void Bind(Binder<DashboardInputs>& b);
  Ref<Vehicle> vehicle;          ///< the active player vehicle; found when unset
  Ref<ReplayRecorder> recorder;  ///< on this object or in the scene; found when unset
  DashboardValues values;        ///< the player vehicle's, as last read
  ReplayMode replayMode = ReplayMode::Neutral;  ///< the recorder's, as last read
  /// Reads the player vehicle and the recorder.
  void Update() override;

 private:
  int search_ = 0;  // frames until the next search for a missing car
};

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
