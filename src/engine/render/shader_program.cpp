/*
 * Builds a GL program by compiling both stages, linking them and keeping the id only when every
 * step succeeds. Compile logs its own failure and returns 0, so the constructor just checks for
 * zero and cleans up. The destructor does nothing when the id is 0, as it is after a failed build
 * or Abandon.
 */
#include "engine/render/shader_program.hpp"

#include <vector>

#include "engine/core/gl.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

GLuint Compile(const std::string& name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  const char* parts[] = {ShaderPreamble, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so data() is a valid empty string even when the driver reports a
    // log length of 0.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(s, length, nullptr, text.data());
    Log::Error("[Shader] " + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // While attached, the shaders are only marked for deletion; GL frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {0};
    glGetProgramInfoLog(p, sizeof(text), nullptr, text);
    Log::Error("[Shader] " + name + " link: " + text);
    glDeleteProgram(p);
    return;
  }
  _id = p;
}

ShaderProgram::~ShaderProgram() {
  if (_id) glDeleteProgram(_id);
}

int ShaderProgram::Uniform(const char* name) const { return _id ? glGetUniformLocation(_id, name) : -1; }

}  // namespace engine
