#pragma once
// The racers panel before the countdown: the race's objective, random flags and a title,
// one entry per racer; its buttons leave for the menu or the reward scene.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class RacerPanelController : public Behaviour<RacerPanelController> {
 public:
  static constexpr std::string_view kTypeName = "RacerPanelController";
  static void Bind(Binder<RacerPanelController>& b);

  int stage = 0;                             ///< copy of the stored `stage`
  Ref<GameObject> timObj;                    ///< objective banner of a time trial
  Ref<GameObject> firstObj;                  ///< objective banner "finish first"
  std::vector<Ref<ui::Image>> flagImage;     ///< first row of flags
  std::vector<std::string> flagSprite;       ///< flag pictures to draw from
  std::vector<Ref<ui::Image>> flagImage2;    ///< second row of flags
  std::vector<Ref<GameObject>> winplayers;   ///< racer entries of the first list
  std::vector<Ref<GameObject>> loseplayers;  ///< racer entries of the second list
  std::vector<Ref<GameObject>> titles;       ///< alternative titles, one shown

  void Start() override;

  /// Shows one entry per racer (the rivals under "AICars" and the player) in both lists.
  void PlayerList();
  /// Leaves for the menu.
  void MenuGo();
  /// Leaves for the reward scene.
  void WinGo();
};

}  // namespace tdk
