#pragma once
// A linked GPU program from vertex and fragment source, with its uniforms by name.

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/gl.h"
#include "platform/render/matrix.h"

namespace tdk::render {

class Shader {
 public:
  /// Compiles and links sources written without a version line (the shader language's
  /// version and precision come first, the same for every program); on failure `Ok()` is
  /// false and `Error()` says why.
  Shader(std::string_view vertexSource, std::string_view fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  /// True when the program linked.
  bool Ok() const { return program_ != 0; }
  /// The compiler's or linker's message.
  const std::string& Error() const { return error_; }
  /// Makes the program current.
  void Use() const { glUseProgram(program_); }

  /// Sets uniforms of the current program; unknown names are ignored, as GL does.
  void Set(const char* name, float v);
  void Set(const char* name, int v);
  void Set(const char* name, float x, float y);
  void Set(const char* name, Vec3 v);
  void Set(const char* name, float x, float y, float z, float w);
  void Set(const char* name, const Mat4& m);

 private:
  GLint Location(const char* name);
  GLuint program_ = 0;
  std::string error_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace tdk::render
