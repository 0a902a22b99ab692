/*
 * Registers each dashboard value with reflection, so that code or data working by name can reach
 * it. The string is the name reflection sees, separate from the member's own, so the two must be
 * kept in step by hand.
 */
#include "platform/kit/dashboard_values.h"

namespace tdk::kit {

void DashboardValues::Bind(RecordBinder<DashboardValues>& b) {
  b.Field("speedKmh", &DashboardValues::speedKmh)
      .Field("rpm", &DashboardValues::rpm)
      .Field("maxRpm", &DashboardValues::maxRpm)
      .Field("gear", &DashboardValues::gear)
      .Field("neutral", &DashboardValues::neutral)
      .Field("changingGear", &DashboardValues::changingGear)
      .Field("direction", &DashboardValues::direction)
      .Field("abs", &DashboardValues::abs)
      .Field("esp", &DashboardValues::esp)
      .Field("parkingBrake", &DashboardValues::parkingBrake)
      .Field("headlights", &DashboardValues::headlights)
      .Field("indicators", &DashboardValues::indicators)
      .Field("engineHeat", &DashboardValues::engineHeat)
      .Field("fuel", &DashboardValues::fuel);
}

}  // namespace tdk::kit
