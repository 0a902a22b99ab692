#pragma once
// Pictures written as PNG files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tdk::render {

/// Writes `rgba` (rows top first, 4 bytes a pixel) as a PNG; false with `error` when
/// the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace tdk::render
