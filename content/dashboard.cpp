#include "content/dashboard.h"

#include <string>

#include "content/assembly.h"
#include "platform/kit/kit.h"
#include "race/VHK_UIDashboardDisplay.h"

namespace tdk {

namespace {

// A lamp: a picture that tints, and lets touches through to what lies under it.
GameObject& Lamp(GameObject& parent, std::string name, Vec2 at) {
  GameObject& lamp = UiChild(parent, name, at, {56.f, 56.f});
  auto& image = lamp.AddComponent<ui::Image>();
  image.sprite = "lamp-" + name;
  image.raycastTarget = false;
  return lamp;
}

}  // namespace

void BuildDashboard(GameObject& vhk, GameObject& controls) {
  vhk.AddComponent<kit::DashboardInputs>();
  auto& display = vhk.AddComponent<VHK_UIDashboardDisplay>();
  const Value customization(std::int64_t{1});
  const Value full(std::int64_t{0});

  GameObject& top = UiChild(vhk, "TopButtons", {0.f, 560.f}, {720.f, 100.f});
  AnchorAt(top, {0.5f, 1.f});  // along the top edge, on any screen
  if (auto* panel = vhk.GetComponent<kit::ControlPanel>())
    UiButton(top, "Camera", {-220.f, 0.f}, *panel, "SwitchCamera");
  UiButton(top, "Customize", {220.f, 0.f}, display, "SetDisplayType", customization);

  GameObject& gauges = UiChild(vhk, "Gauges", {0.f, -300.f}, {720.f, 200.f});
  Assign(display, "RPMLabel", Value(&UiText(gauges, "RPM", {-220.f, 40.f}, "0").gameObject()));
  Assign(display, "KMHLabel", Value(&UiText(gauges, "KMH", {0.f, 40.f}, "0\nKMH").gameObject()));
  Assign(display, "GearLabel", Value(&UiText(gauges, "Gear", {220.f, 40.f}, "N").gameObject()));
  ui::Text& recording = UiText(gauges, "Recording", {0.f, 100.f}, "");
  recording.gameObject().SetActive(false);
  Assign(display, "recordingLabel", Value(&recording.gameObject()));
  const char* lamps[][2] = {{"ABS", "ABS"},
                            {"ESP", "ESP"},
                            {"Park", "Park"},
                            {"Headlights", "Headlights"},
                            {"LeftIndicator", "leftIndicator"},
                            {"RightIndicator", "rightIndicator"},
                            {"Heat", "heatIndicator"},
                            {"Fuel", "fuelIndicator"},
                            {"Rev", "rpmIndicator"}};
  float x = -320.f;
  for (const auto& [name, field] : lamps) {
    Assign(display, field, Value(&Lamp(gauges, name, {x, -50.f})));
    x += 80.f;
  }

  GameObject& customize = UiChild(vhk, "CustomizationMenu", {0.f, 0.f}, {640.f, 600.f});
  customize.AddComponent<ui::Image>();
  UiText(customize, "Title", {0.f, 240.f}, "Customize");
  UiButton(customize, "Close", {0.f, -240.f}, display, "SetDisplayType", full);
  customize.SetActive(false);

  GameObject& wow = UiChild(vhk, "Wow", {0.f, 300.f}, {600.f, 120.f});
  UiText(wow, "Text", {0.f, 0.f}, "240 KM/H!");
  wow.SetActive(false);

  Assign(display, "topButtons", Value(&top));
  Assign(display, "controllerButtons", Value(&controls));
  Assign(display, "gauges", Value(&gauges));
  Assign(display, "customizationMenu", Value(&customize));
  Assign(display, "wowtext", Value(&wow));
  Assign(display, "displayType", full);
}

}  // namespace tdk
