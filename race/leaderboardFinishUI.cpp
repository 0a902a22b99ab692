/*
 * Freezes the standings: GenerateLB copies the live text before hiding its object. Without lb
 * nothing happens; if either text is missing, the copy is skipped but the live list is still
 * hidden.
 */
#include "race/leaderboardFinishUI.h"

#include "platform/engine/ui.h"

namespace tdk {

void leaderboardFinishUI::Bind(Binder<leaderboardFinishUI>& b) {
  b.Field("lb", &leaderboardFinishUI::lb).Method("GenerateLB", &leaderboardFinishUI::GenerateLB);
}

void leaderboardFinishUI::GenerateLB() {
  if (!lb) return;
  auto* own = gameObject().GetComponent<ui::Text>();
  const auto* live = lb->GetComponent<ui::Text>();
  if (own != nullptr && live != nullptr) own->text = live->text;
  lb->SetActive(false);
}

}  // namespace tdk
