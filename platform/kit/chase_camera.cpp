/*
 * Places a camera behind the player's car each frame and turns it towards a point near the car.
 * Awake reads the stored orientation, and Start then picks the matching landscape or portrait
 * numbers, so Awake has to run first. LateUpdate finds the car, selects a view from the mode,
 * moves the camera and aims it, while placed_ tells it whether to glide or cut.
 */
#include "platform/kit/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/kit/game_names.h"

namespace tdk::kit {

namespace {

constexpr int kSearchFrames = 15;  // frames between searches for a missing car

}  // namespace

void ChaseCamera::Bind(Binder<ChaseCamera>& b) {
  b.Field("mode", &ChaseCamera::mode)
      .Field("modeCount", &ChaseCamera::modeCount)
      .Field("target", &ChaseCamera::target)
      .Field("offsets", &ChaseCamera::offsets)
      .Field("lookAhead", &ChaseCamera::lookAhead)
      .Field("lookHeight", &ChaseCamera::lookHeight)
      .Field("smoothing", &ChaseCamera::smoothing)
      .Field("bonnetMode", &ChaseCamera::bonnetMode)
      .Field("distance", &ChaseCamera::distance)
      .Field("height", &ChaseCamera::height)
      .Field("pitchAngle", &ChaseCamera::pitchAngle)
      .Field("chaseLookAhead", &ChaseCamera::chaseLookAhead)
      .Field("landscapemode", &ChaseCamera::landscapemode)
      .Method("NextMode", &ChaseCamera::NextMode)
      .Method("LandScapeModeOn", &ChaseCamera::LandScapeModeOn)
      .Method("PortraidModeOn", &ChaseCamera::PortraidModeOn);
}

void ChaseCamera::LandScapeModeOn() {
  engine().screen().orientation = ScreenOrientation::LandscapeLeft;
}

void ChaseCamera::PortraidModeOn() { engine().screen().orientation = ScreenOrientation::Portrait; }

void ChaseCamera::Awake() {
  // A narrow test world has no store, or no key for it: the authored view stands.
  const PlayerStore* store = engine().services().store;
  const std::string& key = NamesOf(engine()).landscapeKey;
  if (store == nullptr || key.empty()) return;
  stored_ = true;
  landscapemode = store->GetInt(key);
  if (landscapemode != 0) {
    LandScapeModeOn();
  } else {
    PortraidModeOn();
  }
}

void ChaseCamera::Start() {
  // Without a stored orientation, distance, height, pitch and look-ahead keep their authored
  // values; otherwise they are overwritten here.
  if (!stored_) return;
  const bool landscape = landscapemode != 0;
  distance = landscape ? kLandscapeDistance : kPortraitDistance;
  height = landscape ? kLandscapeHeight : kPortraitHeight;
  pitchAngle = landscape ? kLandscapePitch : kPortraitPitch;
  chaseLookAhead = landscape ? kLandscapeLookAhead : kPortraitLookAhead;
  if (auto* lens = gameObject().GetComponent<Camera>())
    lens->fieldOfView = landscape ? kLandscapeFieldOfView : kPortraitFieldOfView;
  engine().log().Info(landscape ? "LandScape" : "Portraid");
}

void ChaseCamera::NextMode() {
  // With modeCount 3 the modes run 0, 1, 2, 0. A count of zero or less gives mode 0 and avoids a
  // modulo by zero.
  mode = modeCount > 0 ? (mode + 1) % modeCount : 0;
  placed_ = false;  // a new view cuts, it does not glide
}

void ChaseCamera::LateUpdate() {
  // The counter runs down only while there is no target. After a failed search it is 15, so
  // fifteen frames pass without a search and the next one looks again.
  if (!target && search_-- <= 0) {
    search_ = kSearchFrames;
    target = engine().FindWithTag(NamesOf(engine()).playerCarTag);
  }
  const GameObject* car = target.get();
  if (car == nullptr || offsets.empty()) return;
  const Transform& followed = car->transform();
  const Vec3 carPosition = followed.Position();
  // Only the car's heading: the view stays level when the car pitches or rolls.
  const Vec3 ahead = followed.Forward();
  // Measured from +z towards +x and turned into degrees: a car facing +x gives atan2(1, 0), which
  // is 90.
  const float heading = std::atan2(ahead.x, ahead.z) * 57.2957795f;
  const Quat yaw = Quat::AngleAxis(heading, {0.f, 1.f, 0.f});
  // A negative mode counts as 0 and one past the end wraps: mode 5 with four offsets uses slot 1.
  // The empty list was turned away above, so the modulo never divides by zero.
  const std::size_t slot = static_cast<std::size_t>(std::max(mode, 0)) % offsets.size();
  // Mode 0 is the chase view the orientation tunes.
  const Vec3 offset = slot == 0 ? Vec3{0.f, height, -distance} : offsets[slot];
  const Vec3 wanted = carPosition + yaw * offset;

  Transform& self = transform();
  Vec3 position = wanted;
  // The bonnet view rides on the car: a lag would leave it behind the car at speed.
  if (placed_ && static_cast<int>(slot) != bonnetMode) {
    // The exponential makes the glide independent of frame rate: with smoothing 5, one step of
    // 0.02 s covers about 9.5% of the gap, as do two steps of 0.01 s towards a fixed point.
    const float catchUp = 1.f - std::exp(-smoothing * engine().time().deltaTime());
    const Vec3 now = self.Position();
    position = now + (wanted - now) * catchUp;
  }
  placed_ = true;
  self.SetPosition(position);
  const Vec3 look =
      carPosition + yaw * Vec3{0.f, lookHeight, slot == 0 ? chaseLookAhead : lookAhead};
  const Quat tilt = Quat::AngleAxis(slot == 0 ? pitchAngle : 0.f, {1.f, 0.f, 0.f});
  // Aims from the smoothed position, not the wanted one, so the look point stays centred during a
  // glide before the tilt. Multiplying the tilt on the right pitches the view about the camera's
  // own x axis.
  self.SetRotation(Quat::LookRotation(look - position, {0.f, 1.f, 0.f}) * tilt);
}

}  // namespace tdk::kit
