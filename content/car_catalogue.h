#pragma once
// The car catalogue as authored in content/data/cars.json.

#include <cstddef>

#include "platform/engine/value.h"
#include "platform/engine/visual.h"

namespace tdk {

class Log;

/// The catalogue records in catalogue order, as a list of records for a `garageInfo` list
/// field; an empty list (and an error in the log) when the file is missing or damaged.
Value CarCatalogue(Log& log);

/// The body that shows the class of car `index` of `catalogue` (small for "D" up to super
/// for "S"); a saloon for a car past the end or without a class.
BodyStyle CatalogueBody(const Value& catalogue, std::size_t index);

}  // namespace tdk
