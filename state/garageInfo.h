#pragma once
// One car of the catalogue as the garage shows it. Only `buyCar` changes in play; the rest
// is authored display data that no race code reads.

#include <string>

#include "platform/engine/reflection.h"
#include "state/CarData.h"

namespace tdk {

struct garageInfo {
  int maxSpeed = 0;      ///< top speed shown
  int torque = 0;        ///< torque shown
  int brake = 0;         ///< braking shown
  int weight = 0;        ///< weight shown
  int star = 0;          ///< star rating, 0 to 5
  int carNumber = 0;     ///< shown as "#" and the number; the key of the save file
  std::string carName;   ///< the car's name
  int price = 0;         ///< dollars
  int buyCar = 0;        ///< 1 when the player owns the car
  int tdpoint = 0;       ///< TD point rating
  std::string classABC;  ///< class letter, shown unchanged
  CarData carData;       ///< the save record last built by GetSaveData

  static void Bind(RecordBinder<garageInfo>& b);

  /// This record's number and ownership as a save record, remembered in `carData`.
  CarData GetSaveData();
  /// Takes number and ownership from a saved record.
  void LoadSaveData(const CarData& saved);
};

}  // namespace tdk
