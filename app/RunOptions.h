#pragma once
// The command line of the morrowhilldon executable.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
  // About 190 days at 60 frames a second: a frame count past it is a typing error.
  static constexpr std::uint64_t MaxFrames = 1'000'000'000;
  static constexpr int MinWindowSide = 64;
  static constexpr int MaxWindowSide = 16384;

  bool ShowVersion = false;
  bool Headless = false;
  std::optional<std::uint64_t> Frames;
  std::filesystem::path ContentFolder;
  std::filesystem::path SaveFolder;
  std::string LogLevel = "info";
  std::string SceneName = "Main";
  // The map a new game starts on (a key of the map table); empty for home.
  std::string MapKey;
  // Input recording: write what the devices report each frame, or play a file back instead.
  std::filesystem::path RecordFile;
  std::filesystem::path ReplayFile;
  // The window: its size, full screen, the font of its text and an optional screenshot.
  int WindowWidth = 1280;
  int WindowHeight = 720;
  bool Fullscreen = false;
  std::filesystem::path FontFile;
  std::filesystem::path ScreenshotFile;
  std::uint64_t ScreenshotFrame = 30;
  // The UI scale for this run (0.5..3), over the display's and the settings file's.
  std::optional<float> UiScale;
  std::string OpenPanel;
  // Taps through the login and start panels: "new" or "continue"; empty leaves them to the
  // player (but --map and --open-panel imply "new", see EffectiveStart).
  std::string Start;
  // The program plays itself through its own controls.
  bool Autoplay = false;
  // The seed of the game's random generator (see RunSeed); without it the run chooses one.
  std::optional<std::uint32_t> Seed;
  bool BotNoShopping = false;  // the autoplay bot neither buys nor heals from props
};

void DeclareOptions(CLI::App& cli, RunOptions& options);

// The start a run taps through: the one asked for, else "new" when a new game's map or a town
// panel was asked for (neither is reachable without a started game), else none. A run whose
// input comes from a recording or from the autoplay taps for itself and gets no implied start.
std::string EffectiveStart(const RunOptions& options);

}  // namespace app
