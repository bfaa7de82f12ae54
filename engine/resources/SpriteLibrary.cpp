#include "engine/resources/SpriteLibrary.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include <fmt/format.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"

namespace engine::resources {
namespace {

std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache;
  return cache;
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Every chunk must lie inside the file, and an image data chunk must hold data: the decoder
// copies an empty first one from a buffer it never allocated.
void CheckChunks(std::string_view bytes, std::string_view resourcePath) {
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = BigEndian32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    if (length > bytes.size() - at - 12) {
      throw std::runtime_error(fmt::format("{}.png: chunk '{}' at byte {} runs past the end of the file", resourcePath, type, at));
    }
    if (type == "IDAT" && length == 0) throw std::runtime_error(fmt::format("{}.png: empty image data chunk at byte {}", resourcePath, at));
    if (type == "IEND") return;
    at += 12 + length;
  }
  throw std::runtime_error(fmt::format("{}.png: the file ends before its end chunk", resourcePath));
}

// The signature and the image header chunk are checked here, so the decoder only ever gets a
// buffer that claims a PNG of a size a sprite can have (it would allocate for any claimed size).
void CheckPngHeader(std::string_view bytes, std::string_view resourcePath) {
  constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
  constexpr std::size_t HeaderEnd = 8 + 8 + 13;  // signature, chunk length and type, header fields
  if (bytes.size() < HeaderEnd || bytes.substr(0, 8) != Signature) {
    throw std::runtime_error(fmt::format("{}.png: not a PNG file (no PNG signature and header)", resourcePath));
  }
  if (bytes.substr(12, 4) != "IHDR" || BigEndian32(bytes, 8) != 13) {
    throw std::runtime_error(fmt::format("{}.png: not a PNG file (the first chunk is not its header)", resourcePath));
  }
  const std::uint32_t width = BigEndian32(bytes, 16);
  const std::uint32_t height = BigEndian32(bytes, 20);
  if (width == 0 || height == 0 || width > SpriteLibrary::MaxSide || height > SpriteLibrary::MaxSide) {
    throw std::runtime_error(fmt::format("{}.png: {}x{} pixels is outside the sprite sizes (1 to {} a side)", resourcePath, width,
                                         height, SpriteLibrary::MaxSide));
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw std::runtime_error(fmt::format("{}.png: the file is too large", resourcePath));
  CheckChunks(bytes, resourcePath);
}

}  // namespace

std::shared_ptr<Sprite> SpriteLibrary::Decode(std::string_view bytes, std::string_view resourcePath) {
  CheckPngHeader(bytes, resourcePath);
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &width, &height, &channels, 4);
  if (pixels == nullptr) throw std::runtime_error(fmt::format("{}.png: {}", resourcePath, stbi_failure_reason()));
  auto sprite = std::make_shared<Sprite>();
  sprite->ResourcePath = std::string(resourcePath);
  sprite->Width = width;
  sprite->Height = height;
  sprite->Pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return sprite;
}

std::shared_ptr<const Sprite> SpriteLibrary::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto found = cache.find(resourcePath); found != cache.end()) return found->second;
  std::shared_ptr<const Sprite> sprite;
  try {
    constexpr std::array<std::string_view, 1> extensions = {".png"};
    sprite = Decode(FileIO::ReadAllText(ContentRoot::Find(resourcePath, extensions)), resourcePath);
  } catch (const std::exception& error) {
    Log::Warning("no sprite for \"{}\": {}", resourcePath, error.what());
  }
  // A failed load is remembered too, so a missing icon is reported once, not every frame.
  cache.emplace(std::string(resourcePath), sprite);
  return sprite;
}

void SpriteLibrary::Clear() { Cache().clear(); }

}  // namespace engine::resources
