#pragma once
// The race's three screen passes over the drawn world: ambient occlusion from the depth
// buffer, motion blur along the camera's movement, and the vignette.

#include <array>
#include <memory>
#include <string>

#include "platform/render/gl.h"
#include "platform/render/matrix.h"
#include "platform/render/shader.h"

namespace tdk::render {

/// Strength of each effect, 0 switches it off.
struct PostSettings {
  float ambientOcclusion = 0.f;
  float motionBlur = 0.f;
  float vignette = 0.f;
  friend bool operator==(const PostSettings&, const PostSettings&) = default;
};

/// The camera of this frame and of the last, for the passes that need depth or motion.
struct PostCamera {
  Mat4 viewProjection;
  Mat4 previousViewProjection;
  float nearPlane = 0.3f;
  float farPlane = 1000.f;
  float fovY = 60.f;  ///< degrees
};

class PostEffects {
 public:
  PostEffects();
  ~PostEffects();
  PostEffects(const PostEffects&) = delete;
  PostEffects& operator=(const PostEffects&) = delete;

  /// False (with Error) when a pass did not compile.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  /// Binds the frame the world draws into, sized `width` × `height`.
  void BeginWorld(int width, int height);
  /// Runs the passes and writes the result into framebuffer `target`, `targetWidth` ×
  /// `targetHeight` pixels, stretched with linear filtering when that is not the world's size.
  void Finish(GLuint target, int targetWidth, int targetHeight, const PostSettings& settings,
              const PostCamera& camera);

 private:
  void Resize(int width, int height);
  void ReleaseTargets();
  static constexpr int kCombinations = 8;  // of the three effects, by one bit each
  std::unique_ptr<Shader> occlusion_, stretch_;
  std::array<std::unique_ptr<Shader>, kCombinations> composites_;  // [0] unused: nothing on
  std::string error_;
  GLuint sceneFbo_ = 0, colour_ = 0, depth_ = 0;
  GLuint aoFbo_ = 0, ao_ = 0;
  GLuint finalFbo_ = 0, final_ = 0;  // the passes' result at the world's size, to be stretched
  GLuint linear_ = 0;                // a sampler that filters what it reads, for the stretch
  GLuint quad_ = 0;  // an empty vertex array: the passes make their triangle from gl_VertexID
  int width_ = 0, height_ = 0;
};

}  // namespace tdk::render
