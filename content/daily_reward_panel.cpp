/*
 * Builds three closable notices and hands them to one DailyReward component, which sits on a
 * zero-sized child of the canvas. Returning the component lets the caller pass it on to the other
 * menu builders.
 */
#include "content/daily_reward_panel.h"

#include "content/assembly.h"
#include "content/panel_parts.h"

namespace tdk {

DailyReward& BuildDailyRewardPanel(GameObject& canvas) {
  auto& daily = UiChild(canvas, "DailyReward", {0.f, 0.f}, {0.f, 0.f}).AddComponent<DailyReward>();

  GameObject& greeting = ClosablePanel(canvas, "FirstLoginPanel", "Welcome to Torque Duke!");
  UiText(greeting, "Text", {0.f, 100.f}, "Win races, earn dollars, collect cars.");
  GameObject& fuelGift = ClosablePanel(canvas, "FuelRewardPanel", "A gift for you");
  UiText(fuelGift, "Text", {0.f, 100.f}, "Your tank is full: 10 fuel");
  GameObject& offline = ClosablePanel(canvas, "NoNetwork", "No internet connection");
  UiText(offline, "Text", {0.f, 100.f}, "Versus races need the internet.");

  Assign(daily, "FirstLoginPanel", Value(&greeting));
  Assign(daily, "fuelRewardPanel", Value(&fuelGift));
  // Fields are matched by these strings at run time, so a misspelt name is logged by Assign and
  // doesn't stop the build.
  Assign(daily, "netkopuk", Value(&offline));
  return daily;
}

}  // namespace tdk
