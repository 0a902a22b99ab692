#include "state/driver_name.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace tdk {

namespace {

// "l" twice, as the names have always been drawn.
constexpr std::array<std::string_view, 22> kConsonants{"b",  "c",  "d", "f", "g", "h", "j", "k",
                                                       "l",  "m",  "l", "n", "p", "q", "r", "s",
                                                       "sh", "zh", "t", "v", "w", "x"};
constexpr std::array<std::string_view, 7> kVowels{"a", "e", "i", "o", "u", "ae", "y"};

// A number below `count`: multiply and reject (Lemire), the draw libstdc++'s
// uniform_int_distribution makes from this generator, written out so that every standard
// library (the browser build's libc++ too) draws the same names from the same seed.
std::uint32_t Below(std::mt19937& letters, std::uint32_t count) {
  std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(letters())} * count;
  auto low = static_cast<std::uint32_t>(product);
  if (low < count) {
    const std::uint32_t threshold = (0u - count) % count;
    while (low < threshold) {
      product = std::uint64_t{static_cast<std::uint32_t>(letters())} * count;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

template <std::size_t N>
std::string_view Draw(std::mt19937& letters, const std::array<std::string_view, N>& table) {
  return table[Below(letters, N)];
}

// n is 3 or 4: the loop adds one syllable either way, so every name has two.
std::string Syllables(std::mt19937& letters, int n) {
  std::string name(Draw(letters, kConsonants));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  name += Draw(letters, kVowels);
  for (int i = 2; i < n; i += 2) {
    name += Draw(letters, kConsonants);
    name += Draw(letters, kVowels);
  }
  return name;
}

}  // namespace

std::string GenerateDriverName(Random& random) {
  const int n = random.Range(3, 5);
  // A generator with a fixed default seed would give every rival the same name, and the
  // standings find racers by name: seed each fresh generator from the engine's draw.
  std::mt19937 letters(static_cast<std::uint32_t>(random.Generator()()));
  return Syllables(letters, n);
}

std::string GenerateDriverName(std::mt19937& letters) {
  return Syllables(letters, 3 + static_cast<int>(Below(letters, 2)));
}

}  // namespace tdk
