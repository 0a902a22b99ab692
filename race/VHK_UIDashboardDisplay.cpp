/*
 * Drives the dashboard in two passes a frame. Update shows the control groups that the display
 * type asks for; LateUpdate starts the speed message when it is due and hands the current values
 * to ShowReadouts for the labels and lamps. Awake finds the inputs that LateUpdate depends on and
 * switches the component off without them. The message runs as a coroutine, guarded by `wowbool`
 * and the routine id together.
 */
#include "race/VHK_UIDashboardDisplay.h"

#include <cmath>
#include <iterator>
#include <string>

#include "platform/engine/engine.h"

namespace tdk {

namespace {

// The dashboard's colours are authored as 0..1 channels.
constexpr std::uint8_t Channel(float c) { return static_cast<std::uint8_t>(c * 255.f + 0.5f); }
// Opaque, with channels rounded to the nearest step: 0.5 becomes 128 and 0.25 becomes 64.
constexpr Color Rgb(float r, float g, float b) { return {Channel(r), Channel(g), Channel(b), 255}; }

constexpr Color kWhite = Rgb(1.f, 1.f, 1.f);
constexpr Color kRed = Rgb(1.f, 0.f, 0.f);
constexpr Color kGreen = Rgb(0.f, 1.f, 0.f);
constexpr Color kYellow = Rgb(1.f, 0.92156863f, 0.015686275f);
constexpr Color kWarningOff = Rgb(0.1f, 0.f, 0.f);
constexpr Color kIndicatorLit = Rgb(1.f, 0.5f, 0.f);
constexpr Color kIndicatorDim = Rgb(0.5f, 0.25f, 0.f);

// The control groups each display type shows, in type order.
struct Groups {
  bool topButtons, controllerButtons, gauges, customizationMenu;
};
// Update indexes this table with the enum's value, so a new display type needs its row at the same
// position.
constexpr Groups kGroups[] = {
    {true, true, true, false},     // Full
    {false, false, false, true},   // Customization
    {true, false, false, false},   // TopButtonsOnly
    {false, false, false, false},  // Off
};

// Format "0": whole numbers, halves away from zero.
std::string Whole(float v) { return std::to_string(std::lround(v)); }

void Tint(const Ref<ui::Image>& image, bool lit, Color on, Color off) {
  if (ui::Image* i = image.get()) i->color = lit ? on : off;
}

}  // namespace

void VHK_UIDashboardDisplay::Bind(Binder<VHK_UIDashboardDisplay>& b) {
  using D = VHK_UIDashboardDisplay;
  b.Field("VHKSettingsInstance", &D::VHKSettingsInstance)
      .Field("inputs", &D::inputs)
      .Field("displayType", &D::displayType)
      .Field("topButtons", &D::topButtons)
      .Field("controllerButtons", &D::controllerButtons)
      .Field("gauges", &D::gauges)
      .Field("customizationMenu", &D::customizationMenu)
      .Field("RPMLabel", &D::RPMLabel)
      .Field("KMHLabel", &D::KMHLabel)
      .Field("GearLabel", &D::GearLabel)
      .Field("recordingLabel", &D::recordingLabel)
      .Field("ABS", &D::ABS)
      .Field("ESP", &D::ESP)
      .Field("Park", &D::Park)
      .Field("Headlights", &D::Headlights)
      .Field("leftIndicator", &D::leftIndicator)
      .Field("rightIndicator", &D::rightIndicator)
      .Field("heatIndicator", &D::heatIndicator)
      .Field("fuelIndicator", &D::fuelIndicator)
      .Field("rpmIndicator", &D::rpmIndicator)
      .Field("wowbool", &D::wowbool)
      .Field("wowtext", &D::wowtext)
      .Method("SetDisplayType", &D::SetDisplayType)
      .Method("VHKSettings", &D::VHKSettings)
      .Method("Wow", &D::Wow);
}

const kit::KitSettings& VHK_UIDashboardDisplay::VHKSettings() {
  if (VHKSettingsInstance == nullptr) VHKSettingsInstance = &kit::SettingsOf(engine());
  return *VHKSettingsInstance;
}

void VHK_UIDashboardDisplay::Awake() {
  inputs = gameObject().GetComponent<kit::DashboardInputs>();
  if (!inputs) SetEnabled(false);
}

void VHK_UIDashboardDisplay::Update() {
  const auto type = static_cast<std::size_t>(displayType);
  // A negative type turns into a huge unsigned number, so this one test covers both ends.
  if (type >= std::size(kGroups)) return;  // a type from outside the list: leave them be
  // Only this type demands that all four groups are assigned; if one is missing, none is switched.
  if (displayType == DisplayType::TopButtonsOnly &&
      !(topButtons && controllerButtons && gauges && customizationMenu))
    return;
  const Groups& shown = kGroups[type];
  SetActive(topButtons, shown.topButtons);
  SetActive(controllerButtons, shown.controllerButtons);
  SetActive(gauges, shown.gauges);
  SetActive(customizationMenu, shown.customizationMenu);
}

// The flag is set at the very end, so while the message is up only the check of `wow_` in
// LateUpdate keeps a second one from starting. The text is fetched again after each wait, as it
// may have gone in the meantime.
Routine VHK_UIDashboardDisplay::Wow() {
  co_await wait_seconds(0.f);
  if (GameObject* text = wowtext.get()) text->SetActive(true);
  co_await wait_seconds(kWowSeconds);
  if (GameObject* text = wowtext.get()) text->SetActive(false);
  wowbool = true;
}

void VHK_UIDashboardDisplay::LateUpdate() {
  // The inputs may have gone since Awake (or the component was switched back on without
  // them): nothing to show.
  const kit::DashboardInputs* in = inputs.get();
  if (in == nullptr) return;
  if (!wowbool && wowtext && !engine().routines().IsRunning(wow_) &&
      in->values.speedKmh >= kWowSpeed)
    wow_ = StartCoroutine(Wow());
  // Without a vehicle the labels and lamps keep their last state, but the speed message above can
  // still start.
  if (const kit::Vehicle* car = in->vehicle.get()) ShowReadouts(in->values, *car);
}

void VHK_UIDashboardDisplay::ShowReadouts(const kit::DashboardValues& in, const kit::Vehicle& car) {
  ui::SetText(RPMLabel, Whole(in.rpm));
  if (VHKSettings().units == kit::SpeedUnit::Mph) {
    // 240 km/h times 0.62 is 148.8 and reads "149".
    ui::SetText(KMHLabel, Whole(in.speedKmh * kMphPerKmh) + "\nMPH");
  } else {
    ui::SetText(KMHLabel, Whole(in.speedKmh) + "\nKMH");
  }
  // Neutral and a gear change take precedence over the direction, so "N" also shows between two
  // gears.
  if (in.neutral || in.changingGear) {
    ui::SetText(GearLabel, "N");
  } else {
    // Forward gears count from 0, so gear 2 reads "3"; any direction other than 1 reads "R".
    ui::SetText(GearLabel, in.direction == 1 ? Whole(in.gear + 1.f) : "R");
  }

  if (ui::Text* label = recordingLabel.get()) {
    // The replay mode sits on the inputs component, not in the values passed in. LateUpdate has
    // just checked that the component is there.
    const kit::ReplayMode mode = inputs->replayMode;
    label->gameObject().SetActive(mode != kit::ReplayMode::Neutral);
    if (mode == kit::ReplayMode::Recording) {
      label->text = "Recording";
      label->color = kRed;
    } else if (mode == kit::ReplayMode::Playing) {
      label->text = "Playing";
      label->color = kGreen;
    } else {
      label->text.clear();
    }
  }

  Tint(ABS, in.abs, kYellow, kWhite);
  Tint(ESP, in.esp, kYellow, kWhite);
  Tint(Park, in.parkingBrake, kRed, kWhite);
  Tint(Headlights, in.headlights, kGreen, kWhite);

  // The three warnings read the vehicle's own values, while the lamps above use the inputs' copy.
  const kit::DashboardValues& engineState = car.dashboard;
  Tint(heatIndicator, engineState.engineHeat >= kHotEngine, kRed, kWarningOff);
  // Exactly 10 litres leaves the lamp off, while exactly 100 degrees lights the heat lamp.
  Tint(fuelIndicator, engineState.fuel < kLowFuel, kRed, kWarningOff);
  // With a limit of 7000 the lamp lights from 6500 up.
  Tint(rpmIndicator, engineState.rpm >= engineState.maxRpm - kRevWarning, kRed, kWarningOff);

  // Both lamps must be assigned, or neither is coloured; the All state lights the two together.
  if (leftIndicator && rightIndicator) {
    const kit::IndicatorState state = in.indicators;
    const bool left = state == kit::IndicatorState::Left || state == kit::IndicatorState::All;
    const bool right = state == kit::IndicatorState::Right || state == kit::IndicatorState::All;
    Tint(leftIndicator, left, kIndicatorLit, kIndicatorDim);
    Tint(rightIndicator, right, kIndicatorLit, kIndicatorDim);
  }
}

}  // namespace tdk
