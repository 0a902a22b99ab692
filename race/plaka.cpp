/*
 * Start fills the plate text from the store. The default plate goes only into the shown text, so
 * plk itself stays empty when the stored one is.
 */
#include "race/plaka.h"

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "platform/engine/ui.h"
#include "state/keys.h"

namespace tdk {

void plaka::Bind(Binder<plaka>& b) { b.Field("plk", &plaka::plk); }

void plaka::Start() {
  plk = engine().store().Get(keys::plk);
  if (auto* text = gameObject().GetComponent<ui::Text>())
    text->text = plk.empty() ? std::string(kDefaultPlate) : plk;
}

}  // namespace tdk
