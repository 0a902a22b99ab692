#pragma once
// The arena: after the intro camera and the countdown the player's car is put on the start
// marker and the player drives freely until leaving through the pause menu. No rivals, no
// finish, no fuel and no reward.

#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/reflection.h"

namespace tdk {

class ArenaController : public Behaviour<ArenaController> {
 public:
  static constexpr std::string_view kTypeName = "ArenaController";
  static void Bind(Binder<ArenaController>& b);

  int selectCar = 0;                ///< copy of the stored `selectCar`
  Ref<GameObject> VHK_Canvas;       ///< the kit's driving canvas with its car spawner
  Ref<GameObject> playerTransform;  ///< the start marker
  Vec3 pt;                          ///< the start marker's position, taken at start
  Ref<GameObject> racerspanel;      ///< left as the scene has it
  Ref<GameObject> CountdownPanel;   ///< shown during the countdown

  /// Seconds of countdown before the car is put in.
  static constexpr float kCountdown = 4.2f;
  /// Vibration when the car is put in, ms.
  static constexpr int kStartVibrationMs = 550;

  void Start() override;

  /// The start-up: intro camera and countdown, then the player's car.
  Routine StartRace();
  /// Freezes game time.
  void Pause();
  /// Lets game time run again.
  void Continue();
  /// Back to the main menu.
  void Menu();

 private:
  bool leaving_ = false;  // the menu's load is pending
};

}  // namespace tdk
