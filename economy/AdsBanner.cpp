/*
 * Registers no fields or methods, so the binder receives nothing here.
 */
#include "economy/AdsBanner.h"

namespace tdk {

void AdsBanner::Bind(Binder<AdsBanner>&) {}

}  // namespace tdk
