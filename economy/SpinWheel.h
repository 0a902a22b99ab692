#pragma once
// The prize wheel's motion: a run speeds up steadily, slows steadily to a stop over a random
// time, and reports the segment under the stop angle to its receivers. A plain object,
// owned and run by its WheelManager.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class Random;

class SpinWheel {
 public:
  /// Receives the stop segment, 1 to `numberOfRewards`.
  using Callback = std::function<void(int)>;
  /// Names an added receiver, for removing it.
  using CallbackId = std::uint64_t;

  /// A wheel of `rewards` segments with the game's timing.
  explicit SpinWheel(int rewards = 8);

  float degrees;           ///< angle of one segment
  int numberOfRewards;     ///< number of segments
  float maxTime = 4.f;     ///< longest run, model seconds
  float minTime = 2.f;     ///< shortest run, model seconds
  float timeToSlow = 1.f;  ///< length of the slowing phase, model seconds
  float speed = 20.f;      ///< top rotation per step, degrees
  Ref<GameObject> go;      ///< the object that turns

  static void Bind(RecordBinder<SpinWheel>& b);

  /// Adds a receiver of the stop segment; every receiver is called.
  CallbackId AddCallback(Callback callback);
  /// Removes a receiver.
  void RemoveCallback(CallbackId id);

  /// One run, to be started by the owner: draws its length from the owner's random, locks
  /// `button` while it turns, then reports the stop segment.
  Routine StartNewRun(Random& random, Ref<ui::Button> button);

  /// Taken only below `maxTime` − `minTime`.
  void setSlowingTime(float t);
  /// Taken only when not below `minTime`.
  void setMaxTime(float t);
  /// Taken only when not above `maxTime`.
  void setMinTime(float t);
  void setWheel(GameObject* wheel);
  void setVelocity(float v);

  /// The segment of a z angle: 1 for [0, `degrees`), and so on.
  int SegmentAt(float angle) const;
  /// The wheel's z angle, 0 to below 360.
  float Angle() const;

 private:
  // Receivers belong to one wheel: a copy of the model (a copied component, a field written
  // by reflection) neither takes nor drops them.
  struct Receivers {
    Receivers() = default;
    Receivers(const Receivers&) {}
    Receivers& operator=(const Receivers&) { return *this; }
    std::vector<std::pair<CallbackId, Callback>> list;
    CallbackId next = 1;
  };
  Receivers reward;
};

}  // namespace tdk
