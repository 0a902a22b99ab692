/*
 * Copies the player vehicle's dashboard values and the recorder's state into this component every
 * frame. Missing references are searched for at intervals, because a scene-wide lookup on each
 * frame would be wasteful.
 */
#include "platform/kit/dashboard_inputs.h"

#include "platform/engine/engine.h"
#include "platform/kit/game_names.h"

namespace tdk::kit {

namespace {
constexpr int kSearchFrames = 15;  // frames between searches for a missing car
}  // namespace

void DashboardInputs::Bind(Binder<DashboardInputs>& b) {
  b.Field("vehicle", &DashboardInputs::vehicle)
      .Field("recorder", &DashboardInputs::recorder)
      .Field("values", &DashboardInputs::values)
      .Field("replayMode", &DashboardInputs::replayMode);
}

void DashboardInputs::Update() {
  // The counter moves only while a reference is missing. A search sets it to 15, the next 15
  // frames count it down to 0, and the frame after searches again.
  if ((!vehicle || !recorder) && search_-- <= 0) {
    search_ = kSearchFrames;
    if (GameObject* car = vehicle ? nullptr : engine().FindWithTag(NamesOf(engine()).playerCarTag))
      vehicle = car->GetComponent<Vehicle>();
    if (!recorder) recorder = gameObject().GetComponent<ReplayRecorder>();
    if (!recorder) recorder = engine().FindObjectOfType<ReplayRecorder>(true);
  }
  if (const Vehicle* car = vehicle.get()) values = car->dashboard;
  const ReplayRecorder* r = recorder.get();
  // Recording is tested first, so it wins if both states hold.
  replayMode = r == nullptr       ? ReplayMode::Neutral
               : r->IsRecording() ? ReplayMode::Recording
               : r->IsPlaying()   ? ReplayMode::Playing
                                  : ReplayMode::Neutral;
}

}  // namespace tdk::kit
