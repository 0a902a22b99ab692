#pragma once
// The stage set-up of a race scene: which pool cars race and where they start, the time
// limit of a trial, the lap count of the circuit, the police, and the race-start event.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "race/StageSetup.h"

namespace tdk {

class LevelController : public Behaviour<LevelController>, public StageSetup {
 public:
  static constexpr std::string_view kTypeName = "LevelController";
  static void Bind(Binder<LevelController>& b);

  std::vector<Ref<GameObject>> Cars;         ///< the scene's pool of AI car templates
  std::vector<Ref<GameObject>> AiCars;       ///< this race's roster, pool templates in order
  std::vector<Ref<GameObject>> spawnPoints;  ///< grid placements; entry i starts roster entry i
  int stage = 0;                             ///< copy of the stored `stage`
  int currentmap = 0;                        ///< copy of the stored `currentmap`
  int currentLevel = 0;                      ///< copy of the stored `currentLevel`
  bool rtimeBool = false;                    ///< the time limit is counting down
  float rtime = 0.f;                         ///< seconds left of the limit
  Ref<GameObject> rtimeObj;                  ///< the time-limit display
  Ref<ui::Text> rtimeText;                   ///< the seconds left
  Ref<ui::Text> lapText;                     ///< the lap counter
  Ref<GameObject> lapObj;                    ///< the lap counter display, may be absent
  int maxlap = 0;                            ///< laps of the circuit
  Ref<Component> gc;                         ///< the race flow on this object
  Ref<GameObject> police;                    ///< the police, may be absent

  void Start() override;
  void Update() override;

  /// Starts the time limit (the set-up's delayed call).
  void StageTime();
  const std::vector<Ref<GameObject>>& Roster() const override { return AiCars; }
  const std::vector<Ref<GameObject>>& Grid() const override { return spawnPoints; }
  void LapUpgrade(int i) override;
  void CloseUI() override;
  /// Places each roster entry's car on its spawn point.
  void CarGenerator();

 private:
  void AddRival(std::int64_t poolIndex);
};

}  // namespace tdk
