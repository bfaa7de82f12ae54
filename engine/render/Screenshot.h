#pragma once
// Reads the frame just drawn back from GL and writes it as a PNG (rows top first, RGB).
// Called by the GlRenderer at the chosen frame, before the frame is presented.

#include <filesystem>

#include "engine/core/Math.h"

namespace engine::render {

class Screenshot {
 public:
  // Throws std::runtime_error naming the file when it cannot be written.
  static void Write(const std::filesystem::path& file, int width, int height);
};

}  // namespace engine::render
