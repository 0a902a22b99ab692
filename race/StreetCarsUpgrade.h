#pragma once
// A crowd by the road: each of its people turns up in a race with a chance of one in five,
// so every race draws a different crowd.

#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"

namespace tdk {

class StreetCarsUpgrade : public Behaviour<StreetCarsUpgrade> {
 public:
  static constexpr std::string_view kTypeName = "StreetCarsUpgrade";
  static void Bind(Binder<StreetCarsUpgrade>& b);

  std::vector<Ref<GameObject>> people;  ///< the crowd, authored hidden

  /// Draws an integer 0 to 4 per person; 1 shows them.
  void Start() override;
};

}  // namespace tdk
