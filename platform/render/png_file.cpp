/*
 * Checks an RGBA picture's size and writes it as a PNG through libpng's simplified API, by way of
 * a temporary file.
 */
#include "platform/render/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace tdk::render {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
  // The sign is tested before the casts, since a negative size would turn into a huge one.
  // Widening each factor first keeps the product from overflowing int.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "the picture's size does not match its pixels";
    return false;
  }
  // Zeroed because libpng expects a null opaque pointer and clear flags before the version is
  // filled in.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // Written to a neighbour and renamed, so a failed write never leaves half a picture.
  const std::filesystem::path partial = file.string() + ".part";
  if (png_image_write_to_file(&image, partial.c_str(), 0, rgba.data(), width * 4, nullptr) == 0) {
    error = "cannot write " + file.string() + ": " + image.message;
    std::remove(partial.c_str());
    return false;
  }
  std::error_code ec;
  // The partial file lies in the same directory, so this is a plain rename that replaces an older
  // picture. The error_code form reports failure through `error` rather than throwing.
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace tdk::render
