#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"

namespace tdk::kit {

/// How the player's car is driven in this run (an engine service registered by the app).
struct DriveSettings {
  bool autopilot = true;  ///< the spawned player car drives itself (headless play)
};

/// Units the dashboards show speed in.
enum class SpeedUnit { Kmh = 0, Mph = 1 };

/// The kit's settings (one per game run, registered as an engine service).
struct KitSettings {
  SpeedUnit units = SpeedUnit::Kmh;  ///< speed read-outs
  /// Its fields for reflection ("units").
  static void Bind(RecordBinder<KitSettings>& b);
};
/// The engine's KitSettings service, or the defaults when none was registered.
const KitSettings& SettingsOf(const Engine& engine);

}  // namespace tdk::kit
