/*
 * Decodes the input as a PNG and checks the sprite's size and pixel storage. A runtime_error is an
 * accepted refusal.
 */
#include <stdexcept>
#include <string_view>

#include "engine/resources/SpriteLibrary.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

int FuzzPng(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto sprite = engine::resources::SpriteLibrary::Decode(bytes, "Sprites/Fuzz");
    // The sides are tested for being positive first, so no negative value is converted to size_t
    // in the product. With 4 entries per pixel, a 2 by 3 sprite needs 24.
    const bool sane = sprite->Width > 0 && sprite->Height > 0 && sprite->Width <= static_cast<int>(engine::resources::SpriteLibrary::MaxSide) &&
                      sprite->Height <= static_cast<int>(engine::resources::SpriteLibrary::MaxSide) &&
                      sprite->Pixels.size() == static_cast<std::size_t>(sprite->Width) * static_cast<std::size_t>(sprite->Height) * 4;
    if (!sane) throw FuzzFailure("a decoded sprite has a size outside its limits or the wrong number of pixels");
  } catch (const FuzzFailure&) {
    throw;
  } catch (const std::runtime_error&) {
  }
  return 0;
}

}  // namespace fuzz
