#pragma once
// The main menu: map and stage choice, the race start, name and plate, the follow and rate
// offers, quitting, and the menu's own settings switches.

#include <string>
#include <string_view>
#include <vector>

#include "menu/EffectSwitches.h"
#include "platform/engine/player_store.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class menu : public Behaviour<menu>, public EffectSwitches {
 public:
  static constexpr std::string_view kTypeName = "menu";
  static void Bind(Binder<menu>& b);

  std::vector<Ref<GameObject>> check;            ///< tick marks of the four control schemes
  int checkint = 0;                              ///< copy of `checkint`
  Ref<ui::InputField> plateinput;                ///< licence plate entry
  std::string plk;                               ///< copy of `plk`
  int fuel = 0;                                  ///< copy of `fuel`
  Ref<GameObject> fuelPanel;                     ///< the fuel purchase panel
  int ppeffectAmbient = 0;                       ///< copy of `ppeffectAmbient`
  int ppeffectBlur = 0;                          ///< copy of `ppeffectBlur`
  int selectCar = 0;                             ///< copy of `selectCar`
  Ref<GameObject> VHK_Canvas;                    ///< carries the car spawner of the shown car
  int charint = 0;                               ///< copy of `charint`
  std::vector<Ref<GameObject>> character;        ///< driver models by driver index
  int _alberta = 0;                              ///< copy of the Alberta stage counter
  int _newyork = 0;                              ///< copy of the New York stage counter
  int _istanbul = 0;                             ///< copy of the Istanbul stage counter
  int _salvador = 0;                             ///< copy of the Salvador stage counter
  int _nuuk = 0;                                 ///< copy of the Nuuk stage counter
  int _sahara = 0;                               ///< copy of the Sahara stage counter
  std::vector<Ref<GameObject>> Level_Efc;        ///< highlight effect per map
  std::vector<Ref<GameObject>> albertaButtons;   ///< stage buttons, stage i + 1 at i
  std::vector<Ref<GameObject>> newyorkButtons;   ///< stage buttons, stage i + 1 at i
  std::vector<Ref<GameObject>> istanbulButtons;  ///< stage buttons, stage i + 1 at i
  std::vector<Ref<GameObject>> salvadorButtons;  ///< stage buttons, stage i + 1 at i
  std::vector<Ref<GameObject>> nuukButtons;      ///< stage buttons, stage i + 1 at i
  std::vector<Ref<GameObject>> saharaButtons;    ///< stage buttons, stage i + 1 at i
  std::vector<Ref<GameObject>> Stages;           ///< stage panel per map index
  int currentmap = 5;  ///< menu map index while browsing, map index in a stage panel
  Ref<ui::ScrollRect> contentAlberta;       ///< Alberta's stage list
  Ref<ui::ScrollRect> contentNewyork;       ///< New York's stage list
  Ref<ui::ScrollRect> contentIstanbul;      ///< Istanbul's stage list
  Ref<ui::ScrollRect> contentSalvador;      ///< Salvador's stage list
  Ref<ui::ScrollRect> contentNuuk;          ///< Nuuk's stage list
  Ref<ui::ScrollRect> contentSahara;        ///< Sahara's stage list
  Ref<ui::InputField> namebox;              ///< name entry
  std::string name;                         ///< copy of `name`
  int currentLevel = 0;                     ///< copy of `currentLevel`
  Ref<GameObject> level_not_enough;         ///< shown when the level is too low for the map
  Ref<ui::Text> ssname;                     ///< the name as shown
  Ref<GameObject> QuitPanel;                ///< quit confirmation
  int landscapemode = 0;                    ///< copy of `landscapemode`
  Ref<GameObject> mapPanel;                 ///< the map choice
  int rewyoutube = 0;                       ///< copy of `rewyoutube`
  int rewinsta = 0;                         ///< copy of `rewinsta`
  std::vector<Ref<ui::Button>> rewButtons;  ///< Instagram (0) and YouTube (1) follow buttons
  int rateint = 0;                          ///< copy of `rateint`
  Ref<GameObject> ratePanel;                ///< rating request
  Ref<ui::Button> hbtn;                     ///< portrait button
  Ref<ui::Button> wbtn;                     ///< landscape button
  std::vector<Ref<GameObject>> vspanel;     ///< versus entry (0) and versus screen (1)
  std::vector<Ref<ui::Text>> S1dollar;      ///< stage reward previews

  /// What a follow reward pays, dollars.
  static constexpr int kFollowReward = 10000;
  /// Settings naming the outside pages.
  static constexpr std::string_view kInstagramPage = "instagramPage";
  static constexpr std::string_view kYoutubePage = "youtubePage";
  static constexpr std::string_view kStorePage = "storePage";

  void Awake() override;
  void Start() override;
  void Update() override;

  void nextButton();
  void previousButton();
  void Girdi(int giramk);
  void ContinueStage();
  void BackStage();
  void ButtonName();
  void MapRewardInfo();
  void FuelControl();
  void FuelControlVS();
  void FuelUse();
  void OpenMapScene();
  /// The stage panel's start control: fuel test, one unit spent, the stored map's race.
  void StartStage();
  void GarajaGit();
  void NameUpgrade();
  void EnterPlate();
  void RewInstagram();
  void RewYoutube();
  void RateApp();
  void QuitGame();
  void Vibrate();

  void CheckControl();
  void CheckTouchScreen();
  void CheckGyro();
  void CheckSteeringWheel();
  void CheckJoystick();
  void ppAmbientoff() override;
  void ppAmbienton() override;
  void ppBlurOff() override;
  void ppBlurOn() override;
  void LandScapeChange(int pm);

 private:
  void CheckScheme(int code);
  void FollowReward(int& flag, const StoreKey<int32_t>& key, std::size_t button,
                    std::string_view event, std::string_view page);
  void OpenPage(std::string_view setting);
  void SendEvent(std::string_view event, float value);
  void ChooseNewestStageWhenNoneIsChosen();
  bool starting_ = false;  // a race load is pending; another press would spend fuel again
};

}  // namespace tdk
