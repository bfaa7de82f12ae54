/*
 * Picks the first folder that passes the Scenes/ test and returns it as an absolute path without a
 * trailing separator. A given folder is the sole one tried, so a mistyped --content fails instead
 * of quietly running with other content. Otherwise the candidates are listed first, whether or not
 * they exist, then tested in order; the same list fills the error message.
 */
#include "engine/app/ContentLocator.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path Normal(const std::filesystem::path& folder) {
  auto normal = std::filesystem::absolute(folder).lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();  // "mods/" names the folder "mods"
}

// Asks the file system, so a link or another spelling of the same folder matches; a missing folder
// gives false through the error code instead of throwing.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error) && !error;
}

std::string Listed(const std::vector<std::filesystem::path>& folders) {
  std::string list;
  for (const auto& folder : folders) list += (list.empty() ? "" : ", ") + folder.string();
  return list;
}

}  // namespace

std::vector<std::filesystem::path> ContentLocator::Candidates(const ContentSearch& search) {
  std::vector<std::filesystem::path> folders;
  if (!search.ProgramFolder.empty() && !search.InstalledContent.empty()) {
    // /usr/bin joined with ../share/game becomes /usr/share/game; the ".." is folded in the text
    // alone, without following links.
    folders.push_back(Normal(search.ProgramFolder / search.InstalledContent));
  }
  if (SameFolder(search.ProgramFolder, search.BuildFolder) && !search.CheckoutContent.empty()) {
    folders.push_back(Normal(search.CheckoutContent));
  }
  const auto current = Normal(search.CurrentFolder / "content");
  // Compares normalised text, so a build run from its checkout's root doesn't list the same
  // content/ twice.
  if (std::find(folders.begin(), folders.end(), current) == folders.end()) folders.push_back(current);
  return folders;
}

std::filesystem::path ContentLocator::Locate(const ContentSearch& search) {
  if (!search.Given.empty()) {
    const auto given = Normal(search.Given);
    if (HoldsContent(given)) return given;
    std::error_code error;
    if (!std::filesystem::is_directory(given, error)) throw ContentNotFound(fmt::format("--content {}: no such folder", given.string()));
    throw ContentNotFound(fmt::format("--content {}: no content there (looked for {})", given.string(),
                                      (given / "Scenes").string() + "/"));
  }
  const auto folders = Candidates(search);
  for (const auto& folder : folders) {
    if (HoldsContent(folder)) return folder;
  }
  throw ContentNotFound(
      fmt::format("no content found: looked for a Scenes/ folder in {}; give the content folder with --content DIR", Listed(folders)));
}

bool ContentLocator::HoldsContent(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "Scenes", error);
}

std::filesystem::path ContentLocator::RunningProgramFolder() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return {};
  std::filesystem::path folder = base;
  // The path above holds its own copy, so SDL's buffer can go.
  SDL_free(base);
  return folder.lexically_normal();
}

}  // namespace engine
