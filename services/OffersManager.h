#pragma once
// On entering the main menu, sometimes shows the rate-the-game panel: from the second visit
// on, once the player has raced, until the player has rated, with a chance of one over the
// number of offer panels.

#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"

namespace tdk {

class OffersManager : public Behaviour<OffersManager> {
 public:
  static constexpr std::string_view kTypeName = "OffersManager";
  static void Bind(Binder<OffersManager>& b);

  std::vector<Ref<GameObject>> offersPanel;  ///< the offer panels; entry 0 is the rate panel
  Ref<GameObject> ratePanel;                 ///< the rate panel (the list's entry 0 is shown)
  int rateint = 0;                           ///< copy of `rateint`
  int firstlogin_menu = 0;                   ///< copy of `firstlogin_menu`

  void Awake() override;
  void Start() override;
};

}  // namespace tdk
