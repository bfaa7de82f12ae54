/*
 * Builds a GL program from two source strings and sets its uniforms by name. The constructor
 * compiles both stages behind the context's header, links them, and turns any failure into an
 * exception carrying the driver's log. Set resolves names through the cache in Location and writes
 * to whichever program is in use, so Use has to come first.
 */
#include "engine/render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/ShaderSources.h"

#include <stdexcept>
#include <vector>

namespace engine::render {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the terminator and is 0 when there is no log; at least one zero
  // byte keeps the string conversion below valid.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  return std::string(log.data());
}

}  // namespace

const char* ShaderProgram::Header() { return epoxy_is_desktop_gl() ? shaders::DesktopHeader : shaders::EsHeader; }

GLuint ShaderProgram::Compile(std::string_view name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  // GLSL wants #version ahead of the code, so the header goes first. The null length array tells
  // GL that both strings are null-terminated.
  const char* parts[] = {Header(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log belongs to the shader object, so it is copied out before the delete.
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return shader;
}

ShaderProgram::ShaderProgram(std::string_view name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  _program = glCreateProgram();
  glAttachShader(_program, vertex);
  glAttachShader(_program, fragment);
  glLinkProgram(_program);
  // A shader still attached is only marked for deletion here; GL frees it together with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(_program, true);
    // The destructor does not run when a constructor throws, so the program is deleted here.
    glDeleteProgram(_program);
    throw std::runtime_error(std::string(name) + " shader does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(_program); }

GLint ShaderProgram::Location(const char* uniform) {
  const auto found = _locations.find(uniform);
  if (found != _locations.end()) return found->second;
  const GLint location = glGetUniformLocation(_program, uniform);
  // A name the linked program does not use yields -1, which is cached too; glUniform calls
  // silently ignore that location.
  _locations.emplace(uniform, location);
  return location;
}

void ShaderProgram::Set(const char* uniform, const Matrix4& value) {
  // GLM stores matrices by column, as GL expects, so no transpose is asked for.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::Set(const char* uniform, Vector3 value) { glUniform3f(Location(uniform), value.x, value.y, value.z); }
void ShaderProgram::Set(const char* uniform, Vector2 value) { glUniform2f(Location(uniform), value.x, value.y); }
void ShaderProgram::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
// Sampler uniforms are set through this overload as well, with the texture unit's number.
void ShaderProgram::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }

}  // namespace engine::render
