#pragma once

#include "platform/engine/reflection.h"

namespace tdk::kit {

/// Which turn indicators flash.
enum class IndicatorState { Off = 0, Right = 1, Left = 2, All = 3 };

/// What a car's instruments read. The Vehicle fills the drivetrain values every fixed step
/// from its motion; the switches (lights, indicators) are the driver's and stay as set.
struct DashboardValues {
  float speedKmh = 0.f;                             ///< speed over the ground, km/h, never negative
  float rpm = 0.f;                                  ///< engine revolutions per minute
  float maxRpm = 7000.f;                            ///< the rev limit
  float gear = 0.f;                                 ///< gear index, 0 = first
  bool neutral = true;                              ///< no gear engaged
  bool changingGear = false;                        ///< a shift is under way
  int direction = 1;                                ///< 1 forward, -1 reverse
  bool abs = false;                                 ///< anti-lock braking is working
  bool esp = false;                                 ///< stability control is working
  bool parkingBrake = false;                        ///< the handbrake is on
  bool headlights = false;                          ///< switch: the lights are on
  IndicatorState indicators = IndicatorState::Off;  ///< switch: the indicators
  float engineHeat = 20.f;                          ///< engine temperature, °C
  float fuel = 50.f;                                ///< litres in the tank
  /// Its fields for reflection, by these names.
  static void Bind(RecordBinder<DashboardValues>& b);
};

}  // namespace tdk::kit
