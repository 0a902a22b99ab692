/*
 * Initializes the analytics service once, from Start, and does nothing when the engine provides no
 * such service.
 */
#include "services/AnalyticsController.h"

#include "platform/engine/engine.h"
#include "platform/sdk/analytics.h"

namespace tdk {

void AnalyticsController::Bind(Binder<AnalyticsController>& b) { (void)b; }

void AnalyticsController::Start() {
  if (Analytics* analytics = engine().Service<Analytics>()) analytics->Initialize();
}

}  // namespace tdk
