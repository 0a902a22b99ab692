/*
 * Follows one car around the track and labels it with its place and name. Initialize gathers what
 * the car needs, and OnTriggerEnter then accepts checkpoints strictly in order, with nextcp naming
 * the one that counts next. The standings are asked again after each checkpoint contact, even one
 * that did not count.
 */
#include "race/NNCar.h"

#include "platform/engine/engine.h"
#include "race/Checkpoints.h"
#include "race/Leaderboard.h"
#include "state/driver_name.h"
#include "state/tags.h"

namespace tdk {

void NNCar::Bind(Binder<NNCar>& b) {
  b.Field("DriverName", &NNCar::DriverName)
      .Field("checkpoints_passed", &NNCar::checkpoints_passed)
      .Field("finishLinePass", &NNCar::finishLinePass)
      .Field("rb", &NNCar::rb)
      .Field("recall_position", &NNCar::recall_position)
      .Field("recall_rotation", &NNCar::recall_rotation)
      .Field("checkpoint_name", &NNCar::checkpoint_name)
      .Field("script_checkpoints", &NNCar::script_checkpoints)
      .Field("script_leaderboard", &NNCar::script_leaderboard)
      .Field("tmpro", &NNCar::tmpro)
      .Field("startrace", &NNCar::startrace)
      .Field("nextcp", &NNCar::nextcp)
      .Method("Initialize", &NNCar::Initialize)
      .Method("OnEpisodeBegin", &NNCar::OnEpisodeBegin)
      .Method("GenerateName", &NNCar::GenerateName);
}

void NNCar::Initialize() {
  rb = gameObject().GetComponent<Rigidbody>();
  // OnEpisodeBegin returns the car to this pose, so it reflects where the car stood when
  // Initialize ran.
  recall_position = transform().Position();
  recall_rotation = transform().Rotation();
  // Without the track's checkpoints, OnTriggerEnter returns at once and the label keeps the bare
  // name.
  if (GameObject* track = engine().Find(paths::waypoints))
    script_checkpoints = track->GetComponent<Checkpoints>();
  if (GameObject* board = engine().FindWithTag(tags::leaderboard))
    script_leaderboard = board->GetComponent<Leaderboard>();
  DriverName = GenerateName();
  if (tmpro) tmpro->text = DriverName;
}

// Resets motion and pose only; the checkpoint counters and names keep their values.
void NNCar::OnEpisodeBegin() {
  if (rb) rb->velocity = {};
  transform().SetPosition(recall_position);
  transform().SetRotation(recall_rotation);
}

std::string NNCar::GenerateName() { return GenerateDriverName(engine().random()); }

void NNCar::OnTriggerEnter(GameObject& other) {
  if (!script_checkpoints || !other.CompareTag(tags::Checkpoint)) return;
  Checkpoints& track = *script_checkpoints;
  // The start line opens the sequence once; later contacts with it count only when nextcp names
  // it.
  if (other.Name() == "Waypoint 0" && !startrace) {
    ++finishLinePass;
    checkpoint_name = "Waypoint 0";
    startrace = true;
    ++checkpoints_passed;
    nextcp = track.GetNextCheckpointName("Waypoint 0");
  } else if (!nextcp.empty() && other.Name() == nextcp && finishLinePass != 0) {
    // `else`: on a one-checkpoint track the start line is also the next checkpoint, and
    // one contact must not count twice. An empty `nextcp` (an unreadable checkpoint
    // name) matches nothing.
    ++finishLinePass;
    // Moves to the checkpoint just crossed, which has to happen before nextcp is looked up from
    // it. If the order is 0, 1, 2, crossing 1 makes checkpoint_name 1 and nextcp 2.
    checkpoint_name = track.GetNextCheckpointName(checkpoint_name);
    ++checkpoints_passed;
    nextcp = track.GetNextCheckpointName(checkpoint_name);
  }
  if (!script_leaderboard) return;
  // Asked after the counters have moved, and by name, so the lookup depends on DriverName.
  const int p = script_leaderboard->DoLeaderboard(DriverName);
  if (!tmpro) return;
  // A negative result shows the name alone; place 2 for "Kaze" reads "2 Kaze".
  tmpro->text = p < 0 ? DriverName : std::to_string(p) + " " + DriverName;
}

}  // namespace tdk
