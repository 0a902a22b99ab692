#pragma once
// The race's clock, on the finish or lap line: the seconds since the player's car took the
// grid, the moment each racer crossed the line for the last time, and the moment each passed
// each checkpoint, so a racer still on the road when the race ends has a gap to show.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/reflection.h"

namespace tdk {

class GameController;
class Leaderboard;
class LevelController;
class NNCar;

/// One racer over the line.
struct RaceFinish {
  Ref<NNCar> car;       ///< the racer
  float seconds = 0.f;  ///< race time at its finish
  static void Bind(RecordBinder<RaceFinish>& b);
};

/// A race time as a stopwatch shows it: minutes, seconds and tenths ("1:05.3"), cut, not
/// rounded, so it never reads a tenth ahead.
std::string RaceTimeText(float seconds);
/// A gap between two racers in the same form, signed: "+0:04.3" behind, "−0:01.0" ahead.
std::string RaceGapText(float seconds);

class RaceClock : public Behaviour<RaceClock> {
 public:
  static constexpr std::string_view kTypeName = "RaceClock";
  static void Bind(Binder<RaceClock>& b);

  Ref<GameController> gc;             ///< its race end stops the clock
  Ref<LevelController> level;         ///< on a circuit, the laps; unset on a sprint
  Ref<Leaderboard> standings;         ///< the racers whose checkpoints are timed
  bool running = false;               ///< counting since the player's car is on the grid
  float seconds = 0.f;                ///< race time
  std::vector<RaceFinish> finishers;  ///< in the order they crossed

  /// Crossings of this line that end a racer's race: one on a sprint, one more than the
  /// laps on a circuit (the grid stands behind the line).
  int Crossings() const;
  /// The finish of `car`, nullptr while it races.
  const RaceFinish* FinishOf(const NNCar* car) const;
  /// Seconds `car` passed the last checkpoint it shares with `leader` after `leader` did
  /// (less than 0 when it was ahead there); nullopt while they share none.
  std::optional<float> GapTo(const NNCar* car, const NNCar* leader) const;

  void Update() override;
  void OnTriggerEnter(GameObject& other) override;

 private:
  // The race time at each checkpoint a racer passed, in the order passed.
  struct Splits {
    Ref<NNCar> car;
    std::vector<float> at;
  };
  void NoteSplits();
  const Splits* SplitsOf(const NNCar* car) const;

  std::vector<std::pair<Ref<NNCar>, int>> crossed_;
  std::vector<Splits> splits_;
  bool over_ = false;
};

}  // namespace tdk
