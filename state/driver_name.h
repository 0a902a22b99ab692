#pragma once
// The rivals' driver names: two consonant-vowel syllables, the first consonant in capitals.
// Shared by the race's racers and the versus rival.

#include <random>
#include <string>

#include "platform/engine/random.h"

namespace tdk {

/// A fresh name ("Kaze", "SHilo"), drawn through the engine's generator so a seed repeats it.
std::string GenerateDriverName(Random& random);
/// A name drawn wholly from `letters`, leaving the engine's stream untouched.
std::string GenerateDriverName(std::mt19937& letters);

}  // namespace tdk
