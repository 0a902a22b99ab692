/*
 * Turns a pair of shader sources into one GL program and sets its uniforms by name. The
 * constructor compiles both stages, links them and stores the program only once all of that has
 * succeeded, so `program_` stays zero on every failure. A GL context must be current from
 * construction to destruction, and `Use` has to come before the setters, which write to whichever
 * program is current.
 */
#include "platform/render/shader.h"

#include <string>
#include <vector>

namespace tdk::render {

namespace {

// Every program's first lines: the one place that says which language the shaders are in.
// They are written within what both GLSL 3.30 core and GLSL ES 3.00 have.
#ifdef __EMSCRIPTEN__
constexpr std::string_view kHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
#else
constexpr std::string_view kHeader = "#version 330 core\nprecision highp float;\n";
#endif

GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  // The header goes first because `#version` must precede all other code. Lengths are passed
  // explicitly since a string_view need not end in a null.
  const char* texts[] = {kHeader.data(), source.data()};
  const GLint lengths[] = {static_cast<GLint>(kHeader.size()), static_cast<GLint>(source.size())};
  glShaderSource(shader, 2, texts, lengths);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint size = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
  // One zeroed byte more than GL reports, so the text is terminated even when the log length is 0.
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
  // An attached shader is only marked for deletion here; GL frees it together with the program.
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
  // GL is asked once per name. The -1 it returns for an unknown name is cached too, and glUniform
  // calls ignore that location.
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
