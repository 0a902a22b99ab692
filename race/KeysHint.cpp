/*
 * Compares the stored stage with lastStage once at start: with the default of 1, stage 1 keeps the
 * hint and stage 2 hides it.
 */
#include "race/KeysHint.h"

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"

namespace tdk {

void KeysHint::Bind(Binder<KeysHint>& b) { b.Field("lastStage", &KeysHint::lastStage); }

void KeysHint::Start() {
  if (engine().store().Get(keys::stage) > lastStage) gameObject().SetActive(false);
}

}  // namespace tdk
