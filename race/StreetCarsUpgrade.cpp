#include "race/StreetCarsUpgrade.h"

#include "platform/engine/engine.h"

namespace tdk {

void StreetCarsUpgrade::Bind(Binder<StreetCarsUpgrade>& b) {
  b.Field("people", &StreetCarsUpgrade::people);
}

void StreetCarsUpgrade::Start() {
  for (const Ref<GameObject>& person : people) {
    // Draw for every entry, a missing one too, so the others keep their draws.
    const bool shown = engine().random().Range(0, 5) == 1;
    if (GameObject* o = person.get(); o != nullptr && shown) o->SetActive(true);
  }
}

}  // namespace tdk
