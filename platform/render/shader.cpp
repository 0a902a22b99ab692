#include "platform/render/shader.h"

#include <string>
#include <vector>

namespace tdk::render {

namespace {

// The shaders are written as GLSL 3.30 core within what GLSL ES 3.00 also has; their first line
// is swapped for the version (and the ES precisions) of the context this build draws with.
#ifdef __EMSCRIPTEN__
constexpr std::string_view kVersionLine =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
#else
constexpr std::string_view kVersionLine = "#version 330 core\n";
#endif

std::string WithVersion(std::string_view source) {
  constexpr std::string_view kWritten = "#version 330 core\n";
  if (source.starts_with(kWritten)) source.remove_prefix(kWritten.size());
  return std::string(kVersionLine).append(source);
}

GLuint Compile(GLenum kind, std::string_view written, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const std::string source = WithVersion(written);
  const char* text = source.data();
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint size = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
  std::vector<char> log(static_cast<std::size_t>(size) + 1);
  glGetShaderInfoLog(shader, size, nullptr, log.data());
  error = log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

Shader::Shader(std::string_view vertexSource, std::string_view fragmentSource) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error_);
  if (vs == 0) return;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error_);
  if (fs == 0) {
    glDeleteShader(vs);
    return;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error_ = log;
    glDeleteProgram(program);
    return;
  }
  program_ = program;
}

Shader::~Shader() {
  if (program_ != 0) glDeleteProgram(program_);
}

GLint Shader::Location(const char* name) {
  auto it = locations_.find(name);
  if (it == locations_.end())
    it = locations_.emplace(name, glGetUniformLocation(program_, name)).first;
  return it->second;
}

void Shader::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void Shader::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void Shader::Set(const char* name, float x, float y) { glUniform2f(Location(name), x, y); }
void Shader::Set(const char* name, Vec3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
void Shader::Set(const char* name, float x, float y, float z, float w) {
  glUniform4f(Location(name), x, y, z, w);
}
void Shader::Set(const char* name, const Mat4& m) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.m.data());
}

}  // namespace tdk::render
