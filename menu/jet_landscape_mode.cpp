/*
 * Reads the stored landscapemode in Awake and sets the screen's orientation from it in Start: 0
 * gives portrait, any other value landscape left.
 */
#include "menu/jet_landscape_mode.h"

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"

namespace tdk {

void jet_landscape_mode::Bind(Binder<jet_landscape_mode>& b) {
  b.Field("lm", &jet_landscape_mode::lm);
}

void jet_landscape_mode::Awake() { lm = engine().store().Get(keys::landscapemode); }

void jet_landscape_mode::Start() {
  engine().screen().orientation =
      lm != 0 ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

}  // namespace tdk
