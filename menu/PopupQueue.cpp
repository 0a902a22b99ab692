/*
 * Each frame, panels found open beside the one on show are marked as waiting and hidden. Once that
 * one is closed or gone, the waiting panel lowest in the list is opened in its place.
 */
#include "menu/PopupQueue.h"

#include "platform/engine/game_object.h"

namespace tdk {

void PopupQueue::Bind(Binder<PopupQueue>& b) { b.Field("popups", &PopupQueue::popups); }

void PopupQueue::LateUpdate() {
  const int count = static_cast<int>(popups.size());
  waiting_.resize(popups.size(), false);
  auto at = [&](int i) { return popups[static_cast<std::size_t>(i)].get(); };
  if (showing_ >= 0 && (at(showing_) == nullptr || !at(showing_)->ActiveSelf())) showing_ = -1;
  for (int i = 0; i < count; ++i) {
    if (i != showing_ && at(i) != nullptr && at(i)->ActiveSelf())
      waiting_[static_cast<std::size_t>(i)] = true;
  }
  // If panels 1 and 3 open together, both were marked above: 1 is taken here and 3 is hidden
  // below.
  if (showing_ < 0) {
    for (int i = 0; i < count && showing_ < 0; ++i) {
      if (!waiting_[static_cast<std::size_t>(i)]) continue;
      waiting_[static_cast<std::size_t>(i)] = false;
      if (at(i) == nullptr) continue;
      at(i)->SetActive(true);
      showing_ = i;
    }
  }
  for (int i = 0; i < count; ++i) {
    if (waiting_[static_cast<std::size_t>(i)] && at(i) != nullptr) at(i)->SetActive(false);
  }
}

}  // namespace tdk
