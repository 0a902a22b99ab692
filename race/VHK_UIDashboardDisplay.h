#pragma once
// The dashboard of the driving canvas: presents the vehicle kit's dashboard inputs (read-
// outs, lamps, replay status), switches which control groups show, and shows the speed
// message once a scene, the first time the player's car reaches 240 km/h.

#include <string_view>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "platform/kit/kit.h"

namespace tdk {

class VHK_UIDashboardDisplay : public Behaviour<VHK_UIDashboardDisplay> {
 public:
  static constexpr std::string_view kTypeName = "VHK_UIDashboardDisplay";
  static void Bind(Binder<VHK_UIDashboardDisplay>& b);

  /// Which control groups are visible.
  enum class DisplayType { Full = 0, Customization = 1, TopButtonsOnly = 2, Off = 3 };

  const kit::KitSettings* VHKSettingsInstance = nullptr;  ///< cached on first use
  Ref<kit::DashboardInputs> inputs;  ///< on this object; without them the dashboard is off
  DisplayType displayType = DisplayType::Full;  ///< applied every frame
  Ref<GameObject> topButtons;                   ///< top button row
  Ref<GameObject> controllerButtons;            ///< driving controls
  Ref<GameObject> gauges;                       ///< the gauge cluster
  Ref<GameObject> customizationMenu;            ///< the car customisation menu
  Ref<ui::Text> RPMLabel;                       ///< revolutions
  Ref<ui::Text> KMHLabel;                       ///< speed, with its unit below
  Ref<ui::Text> GearLabel;                      ///< gear, "N" or "R"
  Ref<ui::Text> recordingLabel;                 ///< replay status
  Ref<ui::Image> ABS;                           ///< anti-lock brake lamp
  Ref<ui::Image> ESP;                           ///< stability control lamp
  Ref<ui::Image> Park;                          ///< parking brake lamp
  Ref<ui::Image> Headlights;                    ///< headlight lamp
  Ref<ui::Image> leftIndicator;                 ///< left turn indicator
  Ref<ui::Image> rightIndicator;                ///< right turn indicator
  Ref<ui::Image> heatIndicator;                 ///< engine heat warning
  Ref<ui::Image> fuelIndicator;                 ///< low fuel warning
  Ref<ui::Image> rpmIndicator;                  ///< rev limit warning
  bool wowbool = false;                         ///< the speed message has run this scene
  Ref<GameObject> wowtext;                      ///< the speed message, hidden until shown

  /// Speed that shows the message, km/h whatever the display unit.
  static constexpr float kWowSpeed = 240.f;
  /// Seconds the message stays.
  static constexpr float kWowSeconds = 5.f;
  /// Miles per kilometre, as the read-out rounds it.
  static constexpr float kMphPerKmh = 0.62f;
  /// The lamps that warn from this close under the rev limit.
  static constexpr float kRevWarning = 500.f;
  /// Engine heat that lights its lamp, °C; fuel below which its lamp lights, litres.
  static constexpr float kHotEngine = 100.f, kLowFuel = 10.f;

  /// The kit's settings, fetched once and cached in VHKSettingsInstance.
  const kit::KitSettings& VHKSettings();
  /// Chooses the visible control groups from the next frame.
  void SetDisplayType(DisplayType type) { displayType = type; }
  /// The speed message: shows `wowtext` from the next frame for kWowSeconds, once.
  Routine Wow();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ShowReadouts(const kit::DashboardValues& in, const kit::Vehicle& car);
  RoutineId wow_;
};

}  // namespace tdk
