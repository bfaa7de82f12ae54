#pragma once
// GL textures of the sprites images name (resource paths such as "Sprites/Joystick", read
// from <content>/Sprites/Joystick.png), loaded on first use and kept for the run, plus a white
// texture for plain rectangles. A sprite that cannot be read is logged once and drawn plain.
// Owned by the GlRenderer.

#include <epoxy/gl.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::render {

class SpriteTextures {
 public:
  SpriteTextures();
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture of the sprite; the white texture for "" or a sprite that failed to load.
  GLuint Get(std::string_view resourcePath);
  GLuint White() const { return _white; }

 private:
  GLuint Load(const std::string& resourcePath);

  // Looks a path up by string_view, so drawing a known sprite every frame makes no key copy.
  struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
  };

  GLuint _white = 0;
  std::unordered_map<std::string, GLuint, PathHash, std::equal_to<>> _textures;
};

}  // namespace engine::render
