#pragma once
// The versus mode on the main menu: a staged search for a generated rival, the reveal of the
// rival and a drawn map, a five-second countdown, then that map's race as a versus race.
// Also owns the lock overlays of the versus and arena buttons and the way to the arena.

#include <string>
#include <string_view>
#include <vector>

#include "economy/DailyReward.h"
#include "menu/menu.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class vsController : public Behaviour<vsController> {
 public:
  static constexpr std::string_view kTypeName = "vsController";
  static void Bind(Binder<vsController>& b);

  Ref<ui::Image> p2image;             ///< the rival's avatar
  std::vector<std::string> p2Sprite;  ///< pool of rival avatars
  Ref<ui::Text> p2name;               ///< the rival's name
  Ref<ui::Text> p2lvl;                ///< the rival's level
  Ref<ui::Text> p2dlr;                ///< the rival's dollar balance
  Ref<GameObject> p2loading;          ///< search indicator on the rival card
  Ref<ui::Image> cimage;              ///< picture of the rival's car
  std::vector<std::string> cSprite;   ///< pool of car pictures
  int currentLevel = 0;               ///< copy of `currentLevel`
  std::vector<Ref<GameObject>> maps;  ///< map card per map index
  int mapsi = 0;                      ///< map index drawn for this match
  Ref<ui::Text> p1name;               ///< the player's name
  Ref<ui::Text> p1lvl;                ///< the player's level
  Ref<ui::Text> p1dlr;                ///< the player's dollar balance
  Ref<GameObject> loadingMap;         ///< map-choice indicator
  Ref<GameObject> cntObj;             ///< the countdown display
  Ref<ui::Text> cntText;              ///< the countdown digits
  float cntint = kCountdownSeconds;   ///< seconds left on the countdown
  bool cntbool = false;               ///< the countdown runs
  int stage = 0;                      ///< stage written for the race
  int fuel = 0;                       ///< copy of `fuel`
  Ref<DailyReward> dr;                ///< connectivity flag and the no-network panel
  Ref<menu> mn;                       ///< the menu's fuel gate
  Ref<GameObject> vspanel;            ///< the matchmaking panel
  Ref<GameObject> vslockobj;          ///< lock overlay on the versus button
  Ref<GameObject> arenalockobj;       ///< lock overlay on the arena button

  /// Player level that opens the versus mode.
  static constexpr int kVersusLevel = 10;
  /// Player level that opens the arena.
  static constexpr int kArenaLevel = 40;
  /// The arena's scene.
  static constexpr std::string_view kArenaScene = "ARENA";
  /// Seconds the countdown runs.
  static constexpr float kCountdownSeconds = 5.f;

  void Start() override;
  void Update() override;

  /// The versus button: level, connectivity and fuel gates, then a fresh search.
  void ConnectVS();
  /// The arena button: the arena scene once the level allows it.
  void ConnectARENA();
  /// The panel's close button: ends the match before the race starts.
  void CloseVs();
  /// The matchmaking: search, reveal, then the countdown.
  Routine StartVsRace();
  /// The rival's name, made as the race names its rivals.
  std::string GenerateName();
  /// Writes the race keys, spends the fuel unit and loads the drawn map's race.
  void GoRace();

 private:
  void ResetPanel();
  bool leaving_ = false;  // the race load is pending; a second start would spend fuel again
};

}  // namespace tdk
