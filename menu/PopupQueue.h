#pragma once
// The panels that open by themselves on arrival in the menu (the greeting, the day's gift,
// a level-up, an offer) show one at a time: each one that opens while another shows waits,
// hidden, until that one is closed; waiting ones show in the order of the list.

#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"

namespace tdk {

class PopupQueue : public Behaviour<PopupQueue> {
 public:
  static constexpr std::string_view kTypeName = "PopupQueue";
  static void Bind(Binder<PopupQueue>& b);

  std::vector<Ref<GameObject>> popups;  ///< the panels, first shown first

  /// After every other opening of the frame, so a panel opened in it never shows stacked.
  void LateUpdate() override;

 private:
  int showing_ = -1;           // position of the panel on show; -1: none
  std::vector<bool> waiting_;  // by position: opened while another showed
};

}  // namespace tdk
