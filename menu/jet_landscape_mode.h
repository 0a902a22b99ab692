#pragma once
// Turns a race scene's screen to the orientation chosen in the menu.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class jet_landscape_mode : public Behaviour<jet_landscape_mode> {
 public:
  static constexpr std::string_view kTypeName = "jet_landscape_mode";
  static void Bind(Binder<jet_landscape_mode>& b);

  int lm = 0;  ///< copy of the stored `landscapemode`

  void Awake() override;
  void Start() override;
};

}  // namespace tdk
