#include "menu/OutOfFuel.h"

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"

namespace tdk {

void OutOfFuel::Bind(Binder<OutOfFuel>& b) {
  b.Field("dollar", &OutOfFuel::dollar)
      .Field("fuel", &OutOfFuel::fuel)
      .Method("FuelBuy", &OutOfFuel::FuelBuy);
}

void OutOfFuel::Start() {
  const PlayerStore& store = engine().store();
  dollar = store.Get(keys::dollar);
  fuel = store.Get(keys::fuel);
}

void OutOfFuel::FuelBuy() {
  // The restart's load waits for the end of the frame; a second press before it would pay
  // for the same restart again.
  if (reloading_) return;
  PlayerStore& store = engine().store();
  dollar = store.Get(keys::dollar);
  fuel = store.Get(keys::fuel);
  if (dollar < kPrice) return;
  dollar -= kPrice;
  store.Set(keys::dollar, dollar);
  const Scene* scene = engine().ActiveScene();
  if (scene == nullptr) return;
  if (SameName(scene->Name(), "MENU")) {
    fuel += 1;
    store.Set(keys::fuel, fuel);
    gameObject().SetActive(false);
  } else {
    reloading_ = engine().LoadScene(scene->Name());
  }
}

}  // namespace tdk
