#pragma once
// Sprites by resource path ("Sprites/Props/Fruit" -> content/Sprites/Props/Fruit.png), decoded
// once and kept for the run. A missing or broken file gives no sprite and a log line naming
// it: a widget without its sprite is still shown.

#include <memory>
#include <string_view>

#include "engine/resources/Sprite.h"

namespace engine::resources {

class SpriteLibrary {
 public:
  // The sprite, or nullptr (logged) when the file is missing or is not a PNG it can read.
  static std::shared_ptr<const Sprite> Load(std::string_view resourcePath);
  // The largest width or height a sprite may have.
  static constexpr unsigned MaxSide = 4096;

  // Decodes PNG bytes; throws std::runtime_error naming the file when they are not a PNG, claim
  // a size outside 1..MaxSide a side, or the decoder refuses them (with its reason).
  static std::shared_ptr<Sprite> Decode(std::string_view bytes, std::string_view resourcePath);
  static void Clear();
};

}  // namespace engine::resources
