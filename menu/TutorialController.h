#pragma once
// The tutorial: a short dialogue that greets the player by name, the choice of control
// scheme, and a practice run beside rival cars with its information panels.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class TutorialController : public Behaviour<TutorialController> {
 public:
  static constexpr std::string_view kTypeName = "TutorialController";
  static void Bind(Binder<TutorialController>& b);

  int checkint = 0;                        ///< control scheme chosen here
  int dialogint = 0;                       ///< dialogue line on show
  std::vector<Ref<ui::Text>> dialog;       ///< the lines, each with its animation and voice
  std::string name;                        ///< copy of the stored `name`
  Ref<GameObject> talkPanel;               ///< the dialogue panel
  std::vector<Ref<GameObject>> character;  ///< figures of the dialogue
  std::vector<Ref<GameObject>> ttstart;    ///< shown for the practice run; 1 is the player's car
  Ref<GameObject> infoPanel;               ///< shown after the last line
  Ref<GameObject> infoButton;              ///< shown during the practice run
  Ref<GameObject> infoPanelGame;           ///< pauses the practice run while open
  Ref<GameObject> touchInfoCanvas;         ///< explanation shown soon after the run starts
  std::vector<Ref<GameObject>> aicars;     ///< rival cars
  Ref<GameObject> dwell;                   ///< shown for the second line only
  Ref<GameObject> rCanvas;                 ///< its canvas comes on after the dialogue

  /// Lines of the dialogue; the press that would pass the last one ends it.
  static constexpr int kLines = 6;
  /// Seconds from the start of the practice run to the touch explanation.
  static constexpr float kTouchInfoDelay = 2.f;

  void Start() override;
  /// Shows line `dialogint`, with the player's name in line 1.
  void GenerateDialog();
  /// Next line, or the information panel after the last one.
  void NextDialog();
  void CheckTouchScreen();
  void CheckGyro();
  void CheckSteeringWheel();
  void CheckJoystick();
  /// Starts the practice run.
  void StartTutorial();
  /// Holds the player's car while the touch explanation is up.
  void touchInfo();
  /// Closes the touch explanation and hands the car back.
  void touchInfoClose();
  /// Opens the information panel and pauses the run.
  void infoPanelGameOpen();
  /// Closes it and lets the run go on.
  void infoPanelGameClose();
  /// Back to the main menu.
  void GoToMenu();

 private:
  void Choose(int scheme);
  void DriveOn(bool on);
};

}  // namespace tdk
