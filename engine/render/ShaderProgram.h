#pragma once
// A linked GL shader program with cached uniform locations. Owned by the render pass that
// draws with it; created and used on the main thread while the GL context is current.

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine::render {

class ShaderProgram {
 public:
  // Throws std::runtime_error with the driver's log when a stage fails to compile or link.
  ShaderProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void Use() const { glUseProgram(_program); }
  void Set(const char* uniform, const Matrix4& value);
  void Set(const char* uniform, Vector3 value);
  void Set(const char* uniform, Vector2 value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, int value);

  // The #version line (and precision) of the current context's dialect: GLSL 3.30 on desktop
  // OpenGL, GLSL ES 3.00 on OpenGL ES.
  static const char* Header();

 private:
  GLint Location(const char* uniform);
  static GLuint Compile(std::string_view name, GLenum stage, const char* source);

  GLuint _program = 0;
  std::unordered_map<std::string, GLint> _locations;
};

}  // namespace engine::render
