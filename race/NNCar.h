#pragma once
// One racer's progress: the checkpoints it has passed in track order, its driver name and
// the name label over the car that also shows its place.

#include <string>
#include <string_view>

#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class Checkpoints;
class Leaderboard;

class NNCar : public Behaviour<NNCar> {
 public:
  static constexpr std::string_view kTypeName = "NNCar";
  static void Bind(Binder<NNCar>& b);

  std::string DriverName;       ///< generated at start; the player's becomes the stored name
  int checkpoints_passed = 0;   ///< counted crossings, the standings' sort key
  int finishLinePass = 0;       ///< counted crossings with the start; non-zero once racing
  Ref<Rigidbody> rb;            ///< the car's physics body
  Vec3 recall_position;         ///< placement at start, for OnEpisodeBegin
  Quat recall_rotation;         ///< rotation at start
  std::string checkpoint_name;  ///< last counted checkpoint
  Ref<Checkpoints> script_checkpoints;  ///< the track's checkpoints, may be absent
  Ref<Leaderboard> script_leaderboard;  ///< the live standings, may be absent
  Ref<ui::Text> tmpro;                  ///< name label over the car
  bool startrace = false;               ///< the start crossing has been counted
  std::string nextcp;                   ///< checkpoint that counts next; "" until the start

  void Start() override { Initialize(); }
  void OnTriggerEnter(GameObject& other) override;

  /// Finds the body, the track and the standings, notes the placement and names the driver.
  void Initialize();
  /// Stops the body and puts the car back where it started.
  void OnEpisodeBegin();
  /// Two consonant-vowel syllables, the first letter(s) in capitals ("Kaze").
  std::string GenerateName();
};

}  // namespace tdk
