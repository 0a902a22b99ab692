#include "services/OffersManager.h"

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/career.h"
#include "state/keys.h"

namespace tdk {

void OffersManager::Bind(Binder<OffersManager>& b) {
  b.Field("offersPanel", &OffersManager::offersPanel)
      .Field("ratePanel", &OffersManager::ratePanel)
      .Field("rateint", &OffersManager::rateint)
      .Field("firstlogin_menu", &OffersManager::firstlogin_menu);
}

// Read before any component starts: the greeting's start stores 1 on the first visit, which
// must not count as a visit before.
void OffersManager::Awake() { firstlogin_menu = engine().store().Get(keys::firstlogin_menu); }

void OffersManager::Start() {
  const PlayerStore& store = engine().store();
  rateint = store.Get(keys::rateint);
  // With no panels there is nothing to draw from (an empty draw would pick entry 0).
  if (firstlogin_menu != 1 || offersPanel.empty()) return;
  const int draw = engine().random().Range(0, static_cast<int>(offersPanel.size()));
  if (draw != 0 || rateint != 0 || !HasRaced(store)) return;
  if (GameObject* panel = offersPanel[0].get()) panel->SetActive(true);
}

}  // namespace tdk
