#include "state/driver_name.h"

#include <array>
#include <cctype>
#include <string_view>

namespace tdk {

namespace {

// "l" twice, as the names have always been drawn.
constexpr std::array<std::string_view, 22> kConsonants{"b",  "c",  "d", "f", "g", "h", "j", "k",
                                                       "l",  "m",  "l", "n", "p", "q", "r", "s",
                                                       "sh", "zh", "t", "v", "w", "x"};
constexpr std::array<std::string_view, 7> kVowels{"a", "e", "i", "o", "u", "ae", "y"};

template <std::size_t N>
std::string_view Draw(std::mt19937& letters, const std::array<std::string_view, N>& table) {
  return table[std::uniform_int_distribution<std::size_t>(0, N - 1)(letters)];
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
  return Syllables(letters, std::uniform_int_distribution<int>(3, 4)(letters));
}

}  // namespace tdk
