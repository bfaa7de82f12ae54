/*
 * Looks for a content folder that holds a Scenes folder: the one the environment variable names,
 * or else the nearest found by climbing from the current folder to the root.
 */
#include "bench/support/ContentFolder.h"

#include <cstdlib>
#include <system_error>

namespace bench {
namespace {

bool LooksLikeContent(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "Scenes", error);
}

}  // namespace

std::filesystem::path ContentFolder::Find(const std::filesystem::path& start) {
  std::error_code error;
  // Normalized first, since parent_path of a/b/.. is a/b and not the folder above.
  std::filesystem::path folder = std::filesystem::absolute(start, error).lexically_normal();
  if (error) return {};
  for (;;) {
    if (LooksLikeContent(folder / "content")) return folder / "content";
    // The root is its own parent, so the climb must end here; /content has been tried by then.
    if (!folder.has_relative_path()) return {};
    folder = folder.parent_path();
  }
}

std::filesystem::path ContentFolder::FindForThisRun() {
  const char* named = std::getenv("MORROWHILLDON_CONTENT");
  if (named != nullptr && *named != '\0') {
    // A folder named on purpose is used or refused, never silently replaced by another.
    return LooksLikeContent(named) ? std::filesystem::absolute(named).lexically_normal() : std::filesystem::path{};
  }
  return Find(std::filesystem::current_path());
}

}  // namespace bench
