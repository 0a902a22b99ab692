#pragma once
// A result panel's words: the outcome, the player's place, and the finishing order with each
// racer's time (or, still on the road, its gap to the player), as the standings and the race
// clock had them when the panel came up.

#include <string>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class Leaderboard;
class NNCar;
class RaceClock;

class ResultPanel : public Behaviour<ResultPanel> {
 public:
  static constexpr std::string_view kTypeName = "ResultPanel";
  static void Bind(Binder<ResultPanel>& b);

  std::string outcomeKey;      ///< the language tables' name of the outcome ("Victory")
  Ref<Leaderboard> standings;  ///< the live standings
  Ref<RaceClock> clock;        ///< the racers' times
  Ref<ui::Text> title;         ///< the outcome
  Ref<ui::Text> placeText;     ///< "P/N"
  Ref<ui::Text> order;         ///< one line a racer: place and name
  Ref<ui::Text> times;         ///< beside it, a line a racer: the time, else the gap

  /// Writes the texts as the panel comes up, so its first picture is not blank.
  void OnEnable() override;
  /// Writes them once more in the first frame the panel shows: by then the line has timed
  /// the player's own finish, which ends the race in the same contact.
  void LateUpdate() override;

 private:
  void Write();
  std::string FinishText(const NNCar* racer, const NNCar* player) const;
  bool written_ = false;
};

}  // namespace tdk
