#pragma once
// The player's car decides and pays the race: the finish or the last lap line reads the
// player's place from the position label, pays the prize or the consolation, and hands the
// result to the race flow. Dollar pickups and vanishing props are handled here too.

#include <cstdint>
#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class carController : public Behaviour<carController> {
 public:
  static constexpr std::string_view kTypeName = "carController";
  static void Bind(Binder<carController>& b);

  Ref<GameObject> gc;    ///< the object tagged "GameController"
  Ref<ui::Text> carpos;  ///< the player's position label, map scenes only
  int dollar = 0;        ///< copy of the stored `dollar`
  int _alberta = 0;      ///< copies of the six stage counters
  int _newyork = 0;
  int _istanbul = 0;
  int _salvador = 0;
  int _nuuk = 0;
  int _sahara = 0;
  int stage = 0;            ///< copy of the stored `stage`
  int currentmap = 0;       ///< copy of the stored `currentmap`
  int lap = 0;              ///< lap line crossings so far
  float currentExp = 0.f;   ///< copy of the stored `currentExp`
  Ref<GameObject> lbfin;    ///< the finish standings, may be absent
  bool finishPaid = false;  ///< this race's finish has been paid

  /// Dollars one pickup pays.
  static constexpr int kPickupDollars = 100;

  /// The two ways a race ends at a line.
  enum class FinishKind : std::uint8_t { PointToPoint = 1, LapCircuit = 2 };

  void Start() override;
  void OnTriggerEnter(GameObject& other) override;

 private:
  void Finish(FinishKind kind);
  void AdvanceStageCounter();
  void AddDollars(int amount);
};

}  // namespace tdk
