#pragma once
// The interface pass: draws the canvases of the loaded scenes over the world, into the
// current OpenGL 3.3 context, from one font atlas and in as few draw calls as the clipping
// of scrolling lists allows.

#include <memory>

namespace tdk {
class Engine;
}

namespace tdk::render {

class PictureBook;

class UiPass {
 public:
  /// Builds the font atlas and the GL objects; needs a current GL 3.3 context.
  UiPass();
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// Draws every enabled canvas, lowest sorting order first, over a `width` × `height`
  /// pixel framebuffer.
  void Draw(tdk::Engine& engine, int width, int height);
  /// Lays out what Draw would draw; true when it differs from what the last Render drew.
  bool Prepare(tdk::Engine& engine, int width, int height);
  /// Draws what the last Prepare laid out.
  void Render();

  /// Where images find the pictures the game draws itself (map cards); none by default.
  void SetPictures(PictureBook* pictures);

  /// Draw calls the last Draw issued.
  int DrawCalls() const;
  /// Quads the last Draw issued.
  int Quads() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tdk::render
