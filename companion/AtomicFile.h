#pragma once
// Writes a small file of the data folder so that a crash leaves either the old or the new
// text, never half of one: a private temporary beside it (mode 0600), flushed, then renamed.

#include <filesystem>
#include <string_view>

namespace companion {

class AtomicFile {
 public:
  // Throws std::runtime_error naming the file when it cannot be written.
  static void Write(const std::filesystem::path& file, std::string_view text);
  // The same with the temporary's name given (`file` with ".tmp" added, see TemporaryOf), so
  // a file written often does not build the name each time.
  static void Write(const std::filesystem::path& file, const std::filesystem::path& temporary, std::string_view text);
  static std::filesystem::path TemporaryOf(const std::filesystem::path& file);
};

}  // namespace companion
