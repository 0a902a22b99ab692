#pragma once
// The reward scene after a won race: the player's driver and car on the podium, a mock
// headline and like count, a random dollar prize to collect, the pending level-up and the
// level report to the leaderboard; then on to the next race or back to the menu.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class GamesServiceController;

class WinController : public Behaviour<WinController> {
 public:
  static constexpr std::string_view kTypeName = "WinController";
  static void Bind(Binder<WinController>& b);

  int charint = 0;                       ///< copy of the stored `charint`
  std::vector<Ref<GameObject>> chr;      ///< driver model by driver index, authored hidden
  int selectCar = 0;                     ///< copy of the stored `selectCar`
  Ref<ui::Text> winname;                 ///< the winner's name line
  Ref<ui::Text> rewardDollar;            ///< shows the rolled prize
  int dollar = 0;                        ///< copy of the stored `dollar`
  int randomDollar = 0;                  ///< the rolled prize; 0 until RandomReward
  Ref<GameObject> VHK_Canvas;            ///< carries the kit's car spawner
  int likeint = 0;                       ///< the mock like count
  Ref<ui::Text> liketext;                ///< shows the like count
  Ref<ui::Text> subject;                 ///< the mock headline
  Ref<GameObject> cntButton;             ///< continue button, shown by a timer
  Ref<GameObject> menuCntButton;         ///< back-to-menu button, shown by a timer
  int stage = 0;                         ///< copy of the stored `stage`
  int currentmap = 0;                    ///< copy of the stored `currentmap`
  int currentLevel = 0;                  ///< copy of the stored `currentLevel`
  int fuel = 0;                          ///< copy of the stored `fuel`
  float currentExp = 0.f;                ///< copy of the stored `currentExp`
  float maxExp = 0.f;                    ///< copy of the stored `maxExp`
  Ref<GamesServiceController> gamesSvc;  ///< the games service the level goes to
  std::vector<Ref<GameObject>> plights;  ///< podium light set-ups, authored off

  /// Seconds from the start to the continue button.
  static constexpr float kContinueDelay = 2.6f;
  /// Seconds from MenuCntButtonActive to the menu button.
  static constexpr float kMenuDelay = 2.5f;

  void Awake() override;
  void Start() override;
  /// Fills the headline with one of five.
  void SubjectGenerator();
  /// Rolls the prize (500 to 8000 in steps of 500) and shows it.
  void RandomReward();
  /// Adds the rolled prize to the dollars, once.
  void AwardCollect();
  /// Reports the balance and applies the continue rule to this scene's own values.
  void Continue();
  /// The continue rule: the menu after a versus race or with an empty tank, else one fuel
  /// unit for the next race, whose map follows from the level. Also run by the advert collect
  /// with the values it read.
  void ContinueWith(int raceStage, int fuelLeft, int level, int map);
  /// Shows the continue button.
  void cntActive();
  /// Shows the menu button.
  void mcntActive();
  /// Shows the menu button after kMenuDelay seconds.
  void MenuCntButtonActive();
  /// Back to the menu.
  void GoToMenu();

 private:
  void Leave(std::string_view scene);
  std::string winner_;      // the name as the name line shows it
  bool collected_ = false;  // the rolled prize has been paid
  bool leaving_ = false;    // a scene load is pending; nothing more may pay or spend
};

}  // namespace tdk
