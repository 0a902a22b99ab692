/*
 * Turns a catalogue car into its save record and back, carrying only number and ownership.
 */
#include "state/garageInfo.h"

namespace tdk {

void garageInfo::Bind(RecordBinder<garageInfo>& b) {
  b.Field("maxSpeed", &garageInfo::maxSpeed)
      .Field("torque", &garageInfo::torque)
      .Field("brake", &garageInfo::brake)
      .Field("weight", &garageInfo::weight)
      .Field("star", &garageInfo::star)
      .Field("carNumber", &garageInfo::carNumber)
      .Field("carName", &garageInfo::carName)
      .Field("price", &garageInfo::price)
      .Field("buyCar", &garageInfo::buyCar)
      .Field("tdpoint", &garageInfo::tdpoint)
      .Field("classABC", &garageInfo::classABC)
      .Field("carData", &garageInfo::carData);
}

CarData garageInfo::GetSaveData() {
  // A snapshot: later changes to buyCar don't reach carData until the next call.
  carData = CarData{carNumber, buyCar};
  return carData;
}

void garageInfo::LoadSaveData(const CarData& saved) {
  buyCar = saved.buyCar;
  // AllSaveData::LoadGame matches numbers first, so this changes nothing there; any other caller
  // could renumber the car.
  carNumber = saved.carNumber;
}

}  // namespace tdk
