/*
 * Scrolls a texture by computing its offset from the absolute time instead of adding steps, so the
 * skipped odd frames lose no distance: speed 0.5 at 3 s gives an offset of −1.5.
 */
#include "race/wayPanelOffset.h"

#include "platform/engine/engine.h"

namespace tdk {

void wayPanelOffset::Bind(Binder<wayPanelOffset>& b) {
  b.Field("scrollSpeed", &wayPanelOffset::scrollSpeed).Field("rend", &wayPanelOffset::rend);
}

void wayPanelOffset::Start() { rend = gameObject().GetComponent<Renderer>(); }

void wayPanelOffset::Update() {
  const Time& time = engine().time();
  Renderer* r = rend.get();
  if (r == nullptr || time.frameCount() % 2 != 0) return;  // a marking without a renderer
  r->material.SetTextureOffset(kTexture, {-(time.time() * scrollSpeed), 0.f});
}

}  // namespace tdk
