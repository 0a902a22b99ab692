#pragma once
// The engine's one seedable random generator and the two draws the game uses.

#include <cstdint>
#include <random>

namespace tdk {

class Random {
 public:
  explicit Random(std::uint32_t seed = 5489u) : generator_(seed) {}
  /// Restarts the sequence from `seed`.
  void Seed(std::uint32_t seed) { generator_.seed(seed); }
  /// Integer in [min, max) — `max` excluded; `min` when the range is empty.
  int Range(int min, int max);
  /// Real in [min, max] — both ends included.
  float Range(float min, float max);
  /// Real in [0, 1], both ends included.
  float Value();
  /// The underlying generator, for shuffles and other general draws.
  std::mt19937& Generator() { return generator_; }

 private:
  std::mt19937 generator_;
};

}  // namespace tdk
