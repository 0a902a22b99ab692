#pragma once

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/kit/dashboard_values.h"
#include "platform/kit/replay_recorder.h"
#include "platform/kit/vehicle.h"

namespace tdk::kit {

/// The dashboard inputs of a driving canvas: each frame, the values of the active player
/// vehicle (the Vehicle of the player's car, found by its tag) and the replay mode, for the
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

}  // namespace tdk::kit
