#pragma once
// Pictures the interface shows that are drawn by the game itself (a map's card from its own
// scenery): each is drawn once, the first time it is asked for, into a cell of one texture,
// and kept.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/gl.h"

namespace tdk::render {

/// Where a picture lies in the book's texture, 0 to 1, bottom-left origin.
struct PictureCell {
  float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
};

class PictureBook {
 public:
  /// Draws picture `name` into the `width` × `height` pixels at (x, y) of framebuffer `target`;
  /// false when there is no such picture.
  using Painter = std::function<bool(std::string_view name, GLuint target, int x, int y, int width,
                                     int height)>;

  /// A book of `columns` × `rows` cells of `cellWidth` × `cellHeight` pixels; needs a current
  /// GL 3.3 context.
  PictureBook(Painter painter, int cellWidth = 320, int cellHeight = 200, int columns = 2,
              int rows = 4);
  ~PictureBook();
  PictureBook(const PictureBook&) = delete;
  PictureBook& operator=(const PictureBook&) = delete;

  /// The cell of picture `name`, drawn now if it is new; nullopt when the painter has no such
  /// picture or the book is full.
  std::optional<PictureCell> Find(std::string_view name);
  GLuint Texture() const { return texture_; }
  /// Pictures drawn so far.
  int Drawn() const { return static_cast<int>(cells_.size()); }

 private:
  Painter painter_;
  int cellWidth_, cellHeight_, columns_, rows_;
  GLuint texture_ = 0, framebuffer_ = 0, depth_ = 0;
  std::map<std::string, std::optional<PictureCell>, std::less<>> cells_;
  int used_ = 0;
};

}  // namespace tdk::render
