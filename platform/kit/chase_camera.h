#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/reflection.h"

namespace tdk::kit {

/// The driving camera: follows the player's car in one of several modes.
class ChaseCamera : public Behaviour<ChaseCamera> {
 public:
  static constexpr std::string_view kTypeName = "ChaseCamera";
  static void Bind(Binder<ChaseCamera>& b);
  int mode = 0;            ///< current camera mode
  int modeCount = 4;       ///< modes it cycles through
  Ref<GameObject> target;  ///< the car followed; found by the player's car tag when unset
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
  /// Reads the stored orientation (GameNames::landscapeKey, when the engine has a store) and
  /// turns the screen to it.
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

}  // namespace tdk::kit
