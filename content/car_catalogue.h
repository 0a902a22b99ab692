#pragma once
// The car catalogue as authored in content/data/cars.json.

#include "platform/engine/value.h"

namespace tdk {

class Log;

/// The catalogue records in catalogue order, as a list of records for a `garageInfo` list
/// field; an empty list (and an error in the log) when the file is missing or damaged.
Value CarCatalogue(Log& log);

}  // namespace tdk
