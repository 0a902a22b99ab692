#include "platform/sdk/adverts.h"

#include "platform/engine/log.h"

namespace tdk {

void LocalAdverts::Initialize(std::function<void()> onInitialized) {
  if (!initialized_) log_.Info("Adverts initialised (local provider)");
  initialized_ = true;
  // Nothing to wait for locally; a real network calls back later on the frame thread.
  if (onInitialized) onInitialized();
}

void LocalAdverts::LoadInterstitial(std::string_view unitId) {
  ++loads_;
  unitId_ = unitId;
  pending_ = !failLoads_;
  readyAt_ = clock_() + loadDelay_;
  if (failLoads_) log_.Info("Interstitial failed to load: " + unitId_);
}

bool LocalAdverts::IsInterstitialReady() const { return pending_ && clock_() >= readyAt_; }

bool LocalAdverts::ShowInterstitial() {
  if (!IsInterstitialReady()) return false;
  pending_ = false;
  shows_.push_back(unitId_);
  log_.Info("Interstitial shown: " + unitId_);
  return true;
}

}  // namespace tdk
