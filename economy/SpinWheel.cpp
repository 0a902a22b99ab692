/*
 * Turns the wheel object in fixed steps and works out where it stopped. StartNewRun draws a
 * length, eases the rotation up and down, then passes Angle through SegmentAt and on to the
 * receivers. The time setters refuse values that would put minTime above maxTime.
 */
#include "economy/SpinWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/random.h"

namespace tdk {

namespace {

constexpr float kStep = 0.01f;
constexpr float kRadToDeg = 57.2957795f;

float Ratio(float part, float whole) { return whole > 0.f ? part / whole : 0.f; }

// Repeated products drift from unit length, so each step scales the rotation back; a zero
// quaternion becomes the default one.
Quat Normalised(Quat q) {
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return n > 0.f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

}  // namespace

SpinWheel::SpinWheel(int rewards)
    : degrees(360.f / static_cast<float>(rewards)), numberOfRewards(rewards) {}

void SpinWheel::Bind(RecordBinder<SpinWheel>& b) {
  b.Field("degrees", &SpinWheel::degrees)
      .Field("numberOfRewards", &SpinWheel::numberOfRewards)
      .Field("maxTime", &SpinWheel::maxTime)
      .Field("minTime", &SpinWheel::minTime)
      .Field("timeToSlow", &SpinWheel::timeToSlow)
      .Field("speed", &SpinWheel::speed)
      .Field("go", &SpinWheel::go);
}

// Ids count up and are not reused, so a removed receiver's id can't hit a later one.
SpinWheel::CallbackId SpinWheel::AddCallback(Callback callback) {
  const CallbackId id = reward.next++;
  reward.list.emplace_back(id, std::move(callback));
  return id;
}

void SpinWheel::RemoveCallback(CallbackId id) {
  std::erase_if(reward.list, [id](const auto& entry) { return entry.first == id; });
}

Routine SpinWheel::StartNewRun(Random& random, Ref<ui::Button> button) {
  const float run = random.Range(minTime, maxTime);
  float remaining = run;
  float passed = 0.f;
  if (ui::Button* b = button.get()) b->interactable = false;
  do {
    co_await wait_seconds(kStep);
    // Fixed steps whatever time went by, so a run turns the same at any frame rate.
    remaining -= kStep;
    passed += kStep;
    // With a run of 3 s and a timeToSlow of 1 s, the factor is 0.5 after 1 s, 1 after 2 s and 0.5
    // again after 2.5 s. Ratio gives 0 for a phase of no length.
    const float factor =
        remaining > timeToSlow ? Ratio(passed, run - timeToSlow) : Ratio(remaining, timeToSlow);
    if (GameObject* wheel = go.get()) {
      Quat& rotation = wheel->transform().localRotation;
      rotation = Normalised(rotation * Quat::AngleAxis(speed * factor, {0.f, 0.f, 1.f}));
    }
  } while (remaining > 0.f);
  const int segment = SegmentAt(Angle());
  if (ui::Button* b = button.get()) b->interactable = true;
  // A receiver may add or remove receivers; the run reports to those it started with.
  const auto receivers = reward.list;
  for (const auto& entry : receivers) entry.second(segment);
}

void SpinWheel::setSlowingTime(float t) {
  if (t < maxTime - minTime) timeToSlow = t;
}
void SpinWheel::setMaxTime(float t) {
  if (t >= minTime) maxTime = t;
}
void SpinWheel::setMinTime(float t) {
  if (t <= maxTime) minTime = t;
}
void SpinWheel::setWheel(GameObject* wheel) { go = wheel; }
void SpinWheel::setVelocity(float v) { speed = v; }

// With 8 rewards, 100 degrees gives floor(2.22) = 2 and so segment 3; the clamp holds stray angles
// inside 1 to 8.
int SpinWheel::SegmentAt(float angle) const {
  const int segment =
      static_cast<int>(std::floor(angle / 360.f * static_cast<float>(numberOfRewards)));
  return std::clamp(segment, 0, numberOfRewards - 1) + 1;
}

float SpinWheel::Angle() const {
  const GameObject* wheel = go.get();
  if (wheel == nullptr) return 0.f;
  // The z of the engine's z-then-x-then-y Euler angles.
  const Quat q = wheel->transform().Rotation();
  float angle =
      std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
  // atan2 gives -180 to 180, so -90 becomes 270; a tiny negative angle can round up to 360 and is
  // then taken as 0.
  if (angle < 0.f) angle += 360.f;
  return angle >= 360.f ? 0.f : angle;
}

}  // namespace tdk
