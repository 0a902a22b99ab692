/*
 * Builds the menu's advert objects and wires them together. The AdsReward component is made first
 * because both advert buttons name it as their click target; its own fields are set last, once the
 * panel exists.
 */
#include "content/ads_panel.h"

#include "content/assembly.h"
#include "content/panel_parts.h"
#include "platform/engine/number_text.h"

namespace tdk {

AdsReward& BuildAdsPanel(GameObject& canvas, GameObject& fuelPanel, DailyReward& daily,
                         WheelManager& wheel) {
  auto& ads = UiChild(canvas, "AdsReward", {0.f, 0.f}, {0.f, 0.f}).AddComponent<AdsReward>();

  GameObject& watch = ClosablePanel(canvas, "WatchPanel", "Free dollars");
  UiText(watch, "Text", {0.f, 100.f},
         "Watch an advert to the end for $" + ThousandsText(AdsReward::kWatchDollars));
  // It pays dollars: not the fuel panel's "Free fuel" its name would read as.
  UiButton(watch, "Watch", {0.f, -100.f}, ads, "ShowRewardedAd")
      .gameObject()
      .FindChild("Label")
      ->GetComponent<ui::Text>()
      ->text = "Watch the advert";
  // Pin replaces the position given to OpenButton: the button's lower-right corner ends up 20
  // units in from the right edge and 520 up from the bottom.
  Pin(OpenButton(canvas, "WatchButton", {240.f, -520.f}, watch), {1.f, 0.f}, {-20.f, 520.f});
  UiButton(fuelPanel, "Watch", {0.f, -200.f}, ads, "ShowRewardedAd");

  Assign(ads, "noFuel", Value(&fuelPanel));
  Assign(ads, "watchpanel", Value(&watch));
  Assign(ads, "wm", Value(static_cast<Component*>(&wheel)));
  Assign(ads, "dw", Value(static_cast<Component*>(&daily)));
  Assign(wheel, "ads", Value(static_cast<Component*>(&ads)));
  return ads;
}

}  // namespace tdk
