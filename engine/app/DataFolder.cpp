#include "engine/app/DataFolder.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/resources/FileIO.h"

namespace engine {
namespace {

// A variable that is set but empty counts as unset; joining onto an empty path would give a
// relative folder.
std::filesystem::path FallbackFolder(std::string_view organization, std::string_view application) {
  // SDL's own rule on Linux, for the rare case it cannot answer (no HOME in its environment).
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / organization / application;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local/share" / organization / application;
  }
  return std::filesystem::current_path() / "data";
}

}  // namespace

std::filesystem::path DataFolder::Resolve(std::string_view organization, std::string_view application,
                                          const std::filesystem::path& overridePath) {
  std::filesystem::path folder;
  // An empty XDG_DATA_HOME counts as unset, as the XDG rule says; SDL would put the folder at
  // the file system's root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '\0') ::unsetenv("XDG_DATA_HOME");
  if (!overridePath.empty()) {
    folder = std::filesystem::absolute(overridePath);
  } else if (char* pref = SDL_GetPrefPath(std::string(organization).c_str(), std::string(application).c_str())) {
    folder = pref;
    SDL_free(pref);
  } else {
    folder = FallbackFolder(organization, application);
  }
  // The save, the account and the log are the player's own: a folder made here is private.
  try {
    resources::FileIO::CreatePrivateFolders(folder);
  } catch (const std::exception& error) {
    throw std::runtime_error(fmt::format("cannot use data folder {}: {}", folder.string(), error.what()));
  }
  return folder.lexically_normal();
}

}  // namespace engine
