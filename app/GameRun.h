#pragma once
// Sets up a run of the game from the command line and runs it to the end.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/RunOptions.h"

namespace app {

// A run that asks for what is not there (a scene without a file, a map key the map table
// lacks): one line naming what was looked for and where, exit code 2, and no window.
constexpr int ExitStartRefused = 2;
class StartRefused : public std::runtime_error {
 public:
  explicit StartRefused(const std::string& what);
};
// Throws StartRefused; called before anything opens.
void CheckWhatTheRunAsksFor(const RunOptions& options, const std::filesystem::path& contentFolder);

std::string VersionLine();
// Returns the process exit code.
int RunGame(const RunOptions& options);

}  // namespace app
