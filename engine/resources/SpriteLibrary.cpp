#include "engine/resources/SpriteLibrary.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include <fmt/format.h>

#include <array>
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

}  // namespace

std::shared_ptr<Sprite> SpriteLibrary::Decode(std::string_view bytes, std::string_view resourcePath) {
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
