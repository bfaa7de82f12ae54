#pragma once
// A decoded image: RGBA pixels, 8 bits a channel, rows from the top. The renderer makes its
// texture on first use and keeps the handle in Texture; nothing else touches it.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::resources {

struct Sprite {
  std::string ResourcePath;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width * Height * 4 bytes
  mutable std::uint32_t Texture = 0;
};

}  // namespace engine::resources
