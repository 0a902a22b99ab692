#include "platform/kit/handling.h"

#include <iterator>

namespace tdk::kit {

namespace {

// Tyres, brakes and aids per preset, in preset order. Arcade and semi-arcade hold the road,
// stop harder, roll less and keep the wheel near the grip; realistic leaves the wheel free.
constexpr HandlingTuning kTunings[] = {
    // grip, lateral, brake, handbrake, coast, roll, steer over grip, bleed, ceiling
    {1.0f, 12.f, 14.f, 22.f, 1.5f, 0.3f, 0.f, 0.8f, 1.6f},     // Realistic
    {1.3f, 17.f, 20.f, 30.f, 1.5f, 0.1f, 1.15f, 0.8f, 1.6f},   // SemiArcade
    {1.6f, 24.f, 24.f, 36.f, 1.5f, 0.05f, 1.15f, 0.8f, 1.6f},  // Arcade
};

}  // namespace

const HandlingTuning& TuningFor(HandlingPreset preset) {
  const auto i = static_cast<std::size_t>(preset);
  return i < std::size(kTunings) ? kTunings[i] : kTunings[0];
}

std::string HandlingPresetName(HandlingPreset preset) {
  switch (preset) {
    case HandlingPreset::Realistic: return "Realistic";
    case HandlingPreset::SemiArcade: return "SemiArcade";
    case HandlingPreset::Arcade: return "Arcade";
  }
  return "Realistic";  // what TuningFor falls back to
}

}  // namespace tdk::kit
