#pragma once
// The per-user folder where the save and the log live: SDL's preference path for the game
// (on Linux ~/.local/share/<org>/<app>/), or the folder the player chose with --save-dir.

#include <filesystem>
#include <string_view>

namespace engine {

class DataFolder {
 public:
  // Creates the folder when missing (mode 0700, whatever the umask); throws std::runtime_error naming it when that fails.
  static std::filesystem::path Resolve(std::string_view organization, std::string_view application,
                                       const std::filesystem::path& overridePath = {});
};

}  // namespace engine
