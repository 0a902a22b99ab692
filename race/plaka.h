#pragma once
// A licence plate: shows the plate the player entered in the menu, or the game's own.

#include <string>
#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class plaka : public Behaviour<plaka> {
 public:
  static constexpr std::string_view kTypeName = "plaka";
  static void Bind(Binder<plaka>& b);

  std::string plk;  ///< copy of the stored `plk`

  /// Shown while the player has entered no plate.
  static constexpr std::string_view kDefaultPlate = "TARVIX";

  /// Reads `plk` and writes the plate into the object's text.
  void Start() override;
};

}  // namespace tdk
