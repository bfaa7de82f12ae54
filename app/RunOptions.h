#pragma once
// The command line of the morrowhilldon executable.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
  bool ShowVersion = false;
  bool Headless = false;
  std::optional<std::uint64_t> Frames;
  std::filesystem::path ContentFolder;
  std::filesystem::path SaveFolder;
  std::string LogLevel = "info";
  std::string SceneName = "Main";
};

void DeclareOptions(CLI::App& cli, RunOptions& options);

}  // namespace app
