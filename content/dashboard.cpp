#include "content/dashboard.h"

#include <string>

#include "content/assembly.h"
#include "platform/kit/kit.h"
#include "race/VHK_UIDashboardDisplay.h"

namespace tdk {

namespace {

// A lamp: a small icon that the dashboard tints, and that lets touches through.
GameObject& Lamp(GameObject& parent, std::string name, Vec2 at, std::string icon) {
  return UiIcon(parent, std::move(name), at, 38.f, std::move(icon)).gameObject();
}

}  // namespace

void BuildDashboard(GameObject& vhk, GameObject& controls) {
  vhk.AddComponent<kit::DashboardInputs>();
  auto& display = vhk.AddComponent<VHK_UIDashboardDisplay>();
  const Value customization(std::int64_t{1});
  const Value full(std::int64_t{0});

  // Icon buttons at the top right, left of the pause button.
  GameObject& top = UiChild(vhk, "TopButtons", {160.f, 590.f}, {200.f, 100.f});
  if (auto* panel = vhk.GetComponent<kit::ControlPanel>())
    ShowAsIcon(UiButton(top, "Camera", {50.f, 0.f}, *panel, "SwitchCamera"), "videocam", 88.f);
  ShowAsIcon(UiButton(top, "Customize", {-50.f, 0.f}, display, "SetDisplayType", customization),
             "tune", 88.f);
  AnchorAt(top, {1.f, 1.f});

  // Speed, gear and revolutions at the top, clear of the car; the lamps down the left edge.
  GameObject& gauges = UiChild(vhk, "Gauges", {0.f, 0.f}, {720.f, 1280.f});
  ScreenLayer(gauges);
  const auto atTop = [](ui::Text& text) -> GameObject& {
    AnchorAt(text.gameObject(), {0.5f, 1.f});
    return text.gameObject();
  };
  Assign(display, "KMHLabel",
         Value(&atTop(SizedText(gauges, "KMH", {0.f, 440.f}, {200.f, 110.f}, 44, "0\nKMH"))));
  Assign(display, "GearLabel",
         Value(&atTop(SizedText(gauges, "Gear", {110.f, 455.f}, {60.f, 60.f}, 40, "N"))));
  Assign(display, "RPMLabel",
         Value(&atTop(SizedText(gauges, "RPM", {-125.f, 455.f}, {110.f, 50.f}, 24, "0"))));
  // Bare numbers beside the speed mean nothing to a newcomer: each gets a word under it.
  atTop(SizedText(gauges, "GearCaption", {110.f, 418.f}, {110.f, 24.f}, 16, "GEAR"));
  atTop(SizedText(gauges, "RevsCaption", {-125.f, 418.f}, {110.f, 24.f}, 16, "REVS"));
  // The replay's state is a small mark, not a headline.
  ui::Text& recording = SizedText(gauges, "Recording", {255.f, 270.f}, {190.f, 30.f}, 18, "");
  AnchorAt(recording.gameObject(), {1.f, 1.f});
  recording.gameObject().SetActive(false);
  Assign(display, "recordingLabel", Value(&recording.gameObject()));
  const char* lamps[][3] = {{"ABS", "ABS", "tire_repair"},
                            {"ESP", "ESP", "minor_crash"},
                            {"Park", "Park", "local_parking"},
                            {"Headlights", "Headlights", "highlight"},
                            {"LeftIndicator", "leftIndicator", "arrow_left"},
                            {"RightIndicator", "rightIndicator", "arrow_right"},
                            {"Heat", "heatIndicator", "thermostat"},
                            {"Fuel", "fuelIndicator", "local_gas_station"},
                            {"Rev", "rpmIndicator", "speed"}};
  float y = 300.f;
  for (const auto& [name, field, icon] : lamps) {
    GameObject& lamp = Lamp(gauges, name, {-332.f, y}, icon);
    AnchorAt(lamp, {0.f, 0.5f});
    Assign(display, field, Value(&lamp));
    y -= 44.f;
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
