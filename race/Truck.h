#pragma once
// A vehicle of the scenery that drives straight ahead on its own.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class Truck : public Behaviour<Truck> {
 public:
  static constexpr std::string_view kTypeName = "Truck";
  static void Bind(Binder<Truck>& b);

  int speed = 0;  ///< units per second along its own forward axis

  void Update() override;
};

}  // namespace tdk
