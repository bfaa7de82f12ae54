#include "app/RunOptions.h"

namespace app {

void DeclareOptions(CLI::App& cli, RunOptions& options) {
  cli.add_flag("--version", options.ShowVersion, "Print the version and exit");
  cli.add_flag("--headless", options.Headless, "Run without a window (fixed 1/60 s frames)");
  cli.add_option("--frames", options.Frames, "Stop after N frames")->check(CLI::PositiveNumber);
  cli.add_option("--content", options.ContentFolder, "Content folder (default: content/)")->check(CLI::ExistingDirectory);
  cli.add_option("--save-dir", options.SaveFolder, "Folder for the save and the log (default: the per-user data folder)");
  cli.add_option("--log-level", options.LogLevel, "Log level: info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  cli.add_option("--scene", options.SceneName, "Scene to start (default: Main)");
}

}  // namespace app
