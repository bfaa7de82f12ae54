#include "engine/render/SpriteTextures.h"

#include <cstring>
#include <vector>

#include "engine/resources/SpriteLibrary.h"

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
  if (const auto found = _textures.find(resourcePath); found != _textures.end()) return found->second;
  // Only the first use of a path copies it, to keep as the key.
  const std::string key(resourcePath);
  const GLuint texture = Load(key);
  _textures.emplace(key, texture);
  return texture;
}

GLuint SpriteTextures::Load(const std::string& resourcePath) {
  // The library decodes (and logs a sprite it cannot read, once); a missing one draws plain.
  const auto sprite = resources::SpriteLibrary::Load(resourcePath);
  if (!sprite) return _white;
  // PNG rows run top to bottom; GL's first row is the bottom one.
  const std::size_t row = static_cast<std::size_t>(sprite->Width) * 4;
  std::vector<unsigned char> flipped(sprite->Pixels.size());
  for (int y = 0; y < sprite->Height; ++y) {
    std::memcpy(flipped.data() + static_cast<std::size_t>(sprite->Height - 1 - y) * row,
                sprite->Pixels.data() + static_cast<std::size_t>(y) * row, row);
  }
  return MakeTexture(sprite->Width, sprite->Height, flipped.data());
}

}  // namespace engine::render
