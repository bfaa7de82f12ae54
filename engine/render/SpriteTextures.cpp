#include "engine/render/SpriteTextures.h"

#include <array>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/app/Log.h"
#include "engine/resources/ContentRoot.h"

namespace engine::render {
namespace {

GLuint MakeTexture(int width, int height, const unsigned char* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return texture;
}

}  // namespace

SpriteTextures::SpriteTextures() {
  const unsigned char white[] = {255, 255, 255, 255};
  _white = MakeTexture(1, 1, white);
}

SpriteTextures::~SpriteTextures() {
  for (const auto& [path, texture] : _textures) {
    if (texture != _white) glDeleteTextures(1, &texture);
  }
  glDeleteTextures(1, &_white);
}

GLuint SpriteTextures::Get(std::string_view resourcePath) {
  if (resourcePath.empty()) return _white;
  // Heterogeneous lookup would avoid the key copy; sprites are few, and it is only a miss path.
  const std::string key(resourcePath);
  if (const auto found = _textures.find(key); found != _textures.end()) return found->second;
  const GLuint texture = Load(key);
  _textures.emplace(key, texture);
  return texture;
}

GLuint SpriteTextures::Load(const std::string& resourcePath) {
  constexpr std::array<std::string_view, 1> extensions = {".png"};
  try {
    const auto file = resources::ContentRoot::Find(resourcePath, extensions);
    int width = 0;
    int height = 0;
    int channels = 0;
    // PNG rows run top to bottom; GL's first row is the bottom one.
    stbi_set_flip_vertically_on_load(1);
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(file.c_str(), &width, &height, &channels, 4), stbi_image_free);
    stbi_set_flip_vertically_on_load(0);
    if (!pixels) {
      Log::Warning("sprite '{}' is not a readable PNG ({}); drawn as a plain rectangle", resourcePath, stbi_failure_reason());
      return _white;
    }
    return MakeTexture(width, height, pixels.get());
  } catch (const std::exception& error) {
    Log::Warning("sprite '{}' cannot be loaded: {}; drawn as a plain rectangle", resourcePath, error.what());
    return _white;
  }
}

}  // namespace engine::render
