#pragma once

#include <string>

namespace tdk::kit {

/// The global handling preset (one per game run, registered as an engine service).
enum class HandlingPreset { Realistic = 0, SemiArcade = 1, Arcade = 2 };
struct Handling {
  HandlingPreset preset = HandlingPreset::Realistic;  ///< applies to every car
};

/// What a handling preset means for the car: tyres, brakes and the driving aids.
struct HandlingTuning {
  float grip;            ///< multiplies the steering rate
  float lateralGrip;     ///< m/s² of sideways pull the tyres hold: caps the turn rate at speed
  float brakeDecel;      ///< m/s² at full brake
  float handbrakeDecel;  ///< m/s² while the handbrake is held
  float coastDecel;      ///< m/s² rolling with no pedal
  float rollInfluence;   ///< share of the tyres' side force that rolls the body (anti-roll)
  float steerOverGrip;   ///< steering help: most turn the wheel asks for, in shares of what the
                         ///< tyres hold (0: no help)
  float overspeedBleed;  ///< share of the speed above topSpeed shed per second (after a push)
  float boostCeiling;    ///< most speed a push gives, in multiples of topSpeed
};
/// The tuning of a preset.
const HandlingTuning& TuningFor(HandlingPreset preset);
/// "Realistic", "SemiArcade" or "Arcade".
std::string HandlingPresetName(HandlingPreset preset);

}  // namespace tdk::kit
