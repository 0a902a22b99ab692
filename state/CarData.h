#pragma once
// One car of the garage save file: its number and whether the player owns it.

#include "platform/engine/reflection.h"

namespace tdk {

struct CarData {
  int carNumber = 0;  ///< the catalogue record's number; what the save file matches on
  int buyCar = 0;     ///< 1 when owned

  static void Bind(RecordBinder<CarData>& b);
};

}  // namespace tdk
