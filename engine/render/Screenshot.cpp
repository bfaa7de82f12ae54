#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <stdexcept>
#include <vector>

#include "engine/resources/FileIO.h"

namespace engine::render {

void Screenshot::Write(const std::filesystem::path& file, int width, int height) {
  if (width <= 0 || height <= 0) throw std::runtime_error("screenshot of an empty frame: " + file.string());
  // RGBA is the one read-back format OpenGL ES 3.0 guarantees; the PNG keeps RGB.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<unsigned char> pixels(count * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t channel = 0; channel < 3; ++channel) pixels[i * 3 + channel] = pixels[i * 4 + channel];
  }
  if (file.has_parent_path()) resources::FileIO::CreatePrivateFolders(file.parent_path());
  // GL's first row is the bottom one; PNG's is the top.
  stbi_flip_vertically_on_write(1);
  const int written = stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3);
  stbi_flip_vertically_on_write(0);
  if (written == 0) {
    throw std::runtime_error("cannot write the screenshot " + file.string());
  }
}

}  // namespace engine::render
