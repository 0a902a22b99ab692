/*
 * Packs pictures from a caller's painter into one texture laid out as a grid. Find serves a name
 * from the map when it is known; otherwise it hands the next free cell to the painter and stores
 * the outcome. Cells fill in order and are not given back, so a returned PictureCell keeps its
 * meaning for the book's life.
 */
#include "platform/render/picture_book.h"

namespace tdk::render {

PictureBook::PictureBook(Painter painter, int cellWidth, int cellHeight, int columns, int rows)
    : painter_(std::move(painter)),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      columns_(columns),
      rows_(rows) {
  const int width = cellWidth_ * columns_, height = cellHeight_ * rows_;
  texture_ = MakeTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // One depth and stencil buffer spans the whole grid and is shared by the cells, so it has to
  // match the texture's size.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

PictureBook::~PictureBook() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &texture_);
}

std::optional<PictureCell> PictureBook::Find(std::string_view name) {
  if (const auto it = cells_.find(name); it != cells_.end()) return it->second;
  std::optional<PictureCell> cell;
  if (used_ < columns_ * rows_) {
    // Cells fill left to right, then upwards. With two columns of 320 × 200, cell 5 starts at
    // (320, 400); in a 640 × 800 texture that gives u 0.5 to 1 and v 0.5 to 0.75.
    const int x = (used_ % columns_) * cellWidth_, y = (used_ / columns_) * cellHeight_;
    GLint before = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    if (painter_(name, framebuffer_, x, y, cellWidth_, cellHeight_)) {
      const float w = static_cast<float>(cellWidth_ * columns_);
      const float h = static_cast<float>(cellHeight_ * rows_);
      cell = PictureCell{static_cast<float>(x) / w, static_cast<float>(y) / h,
                         static_cast<float>(x + cellWidth_) / w,
                         static_cast<float>(y + cellHeight_) / h};
      // Counted after success alone, so a cell the painter refused goes to the next new name.
      ++used_;
    }
    // The painter may leave another framebuffer bound, so the caller's is put back on success and
    // failure alike.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
  }
  // An empty result is kept too: a name that failed once is answered from the map and not painted
  // again.
  cells_.emplace(std::string(name), cell);
  return cell;
}

}  // namespace tdk::render
