/*
 * Binds both fields under the names AllSaveData writes as JSON keys.
 */
#include "state/CarData.h"

namespace tdk {

void CarData::Bind(RecordBinder<CarData>& b) {
  b.Field("carNumber", &CarData::carNumber).Field("buyCar", &CarData::buyCar);
}

}  // namespace tdk
