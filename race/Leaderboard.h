#pragma once
// The live standings: racers ranked by checkpoints passed, the player's line marked, and
// the player's place written into the label over the player's car.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class NNCar;

class Leaderboard : public Behaviour<Leaderboard> {
 public:
  static constexpr std::string_view kTypeName = "Leaderboard";
  static void Bind(Binder<Leaderboard>& b);

  std::vector<Ref<NNCar>> car;  ///< racers: the player, then the rivals; re-sorted each update
  Ref<ui::Text> tmpro;          ///< the standings text
  std::string sb;               ///< reused to build the standings text
  std::string focuscar;         ///< the player's name, whose line is marked
  Ref<ui::Text> ptext;          ///< the player's position label, may be absent
  std::string name;             ///< the stored player name

  void Start() override;

  /// Re-ranks and redraws; the 1-based place of the last racer called `DriverName`, or -1.
  int DoLeaderboard(std::string DriverName);
};

}  // namespace tdk
