#pragma once
// The race's heads-up read-outs: the player's place among the racers as "P/N", as the live
// standings rank them, and the player's race time.

#include <string>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class Leaderboard;
class NNCar;
class RaceClock;

/// The player's 1-based place in the standings and the number of racers; {0, 0} before the
/// standings rank anyone or when the player is not among them.
struct RacePlace {
  int place = 0;
  int racers = 0;
};
RacePlace PlayerPlace(const Leaderboard& standings, const NNCar* player);
/// "P/N", or empty for no place.
std::string PlaceText(RacePlace at);

class RaceHud : public Behaviour<RaceHud> {
 public:
  static constexpr std::string_view kTypeName = "RaceHud";
  static void Bind(Binder<RaceHud>& b);

  Ref<Leaderboard> standings;  ///< the live standings
  Ref<RaceClock> clock;        ///< the race time
  Ref<ui::Text> placeText;     ///< "P/N"; empty until the standings rank the racers
  Ref<ui::Text> timeText;      ///< the player's time, kept once over the line
  Ref<GameObject> readouts;    ///< what shows only while the race is on (place and time)

  void LateUpdate() override;

 private:
  Ref<NNCar> player_;
};

}  // namespace tdk
