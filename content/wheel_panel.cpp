/*
 * Builds the prize wheel's button and panel and connects them to a WheelManager and the
 * DailyReward. The manager sits on the wheel object and is the target of the Spin, Ok and Close
 * buttons, so it is created before them. The objects it works with are handed over at the end,
 * once they all exist, and `daily` receives the panel and the advert marker in return.
 */
#include "content/wheel_panel.h"

#include <cmath>
#include <string>

#include "content/assembly.h"
#include "content/panel_parts.h"

namespace tdk {

namespace {

constexpr float kRadius = 200.f;
constexpr float kDegToRad = 0.0174532925f;
constexpr Color kSegmentColors[] = {
    {230, 70, 60, 255}, {250, 200, 40, 255}, {60, 160, 230, 255}, {90, 200, 90, 255}};

}  // namespace

WheelManager& BuildWheelPanel(GameObject& canvas, DailyReward& daily) {
  GameObject& panel = TitledPanel(canvas, "WheelPanel", "Prize wheel");
  GameObject& opener = OpenButton(canvas, "WheelButton", {-240.f, -520.f}, panel);
  Pin(opener, {0.f, 0.f}, {20.f, 520.f});  // above the home screen's buttons
  GameObject& adsIcon = UiChild(opener, "AdsIcon", {110.f, 35.f}, {40.f, 40.f});
  adsIcon.AddComponent<ui::Image>().sprite = "ads_icon";
  adsIcon.SetActive(false);

  auto& balance = UiText(panel, "Balance", {0.f, 300.f}, "");
  GameObject& wheelObject = UiChild(panel, "Wheel", {0.f, 20.f}, {2.f * kRadius, 2.f * kRadius});
  wheelObject.AddComponent<ui::Image>().sprite = "wheel";
  auto& manager = wheelObject.AddComponent<WheelManager>();
  // The pointer sits at the top. Turned by a, the wheel brings the paint at local angle
  // 90 − a under it, so segment k is painted around 90 − (its middle angle).
  for (std::size_t k = 0; k < WheelManager::kPrizes.size(); ++k) {
    // The middle angle of segment k. If a segment spans 45 degrees, segment 0 has its middle at
    // 22.5 and is painted at 67.5, segment 1 at 22.5.
    const float middle = manager.wheel.degrees * (static_cast<float>(k) + 0.5f);
    const float at = (90.f - middle) * kDegToRad;
    GameObject& segment =
        UiChild(wheelObject, "Segment" + std::to_string(k + 1),
                {kRadius * 0.6f * std::cos(at), kRadius * 0.6f * std::sin(at)}, {120.f, 60.f});
    // Turning by -middle points the segment's own up direction away from the hub, so its text
    // stands upright once it is under the pointer.
    segment.transform().localRotation = Quat::AngleAxis(-middle, {0.f, 0.f, 1.f});
    segment.AddComponent<ui::Image>().color = kSegmentColors[k % std::size(kSegmentColors)];
    UiText(segment, "Prize", {0.f, 0.f}, std::string(WheelManager::kPrizes[k].text));
  }
  // A child of the panel, not of the wheel, so it stays put while the wheel turns. Its centre is
  // 20 above the wheel's top edge.
  UiChild(panel, "Pointer", {0.f, 20.f + kRadius + 20.f}, {40.f, 40.f})
      .AddComponent<ui::Image>()
      .sprite = "pointer";
  auto& spin = UiButton(panel, "Spin", {0.f, -280.f}, manager, "Spin");

  GameObject& win = UiChild(panel, "WinPanel", {0.f, 0.f}, {500.f, 400.f});
  win.AddComponent<ui::Image>().color = {10, 10, 10, 255};
  UiText(win, "Title", {0.f, 120.f}, "You won");
  auto& prize = UiText(win, "Prize", {0.f, 0.f}, "");
  UiButton(win, "Ok", {0.f, -130.f}, manager, "OkWin");
  win.SetActive(false);
  // The wheel's own close, which waits for the wheel to stop.
  UiButton(panel, "Close", kCloseAt, manager, "ok");

  // Fields are named by strings, which the compiler cannot check against WheelManager; renaming
  // one there means changing it here too.
  Assign(manager, "text", Value(&balance.gameObject()));
  Assign(manager, "go", Value(&panel));
  Assign(manager, "win", Value(&win));
  Assign(manager, "winT", Value(&prize.gameObject()));
  Assign(manager, "dr", Value(static_cast<Component*>(&daily)));
  Assign(manager, "spinButton", Value(&spin.gameObject()));
  Assign(daily, "carkPanel", Value(&panel));
  Assign(daily, "spinadsicon", Value(&adsIcon));
  return manager;
}

}  // namespace tdk
