#pragma once
// A decoded image: RGBA pixels, 8 bits a channel, rows from the top. The renderer makes its
// own texture from it on first use.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::resources {

struct Sprite {
  std::string ResourcePath;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width * Height * 4 bytes
};

}  // namespace engine::resources
