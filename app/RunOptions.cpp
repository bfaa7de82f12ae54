/*
 * Ties each command-line option to a field of one RunOptions, then works out which start a run
 * taps through. Parsing writes the fields, and an option that is not given leaves its default or
 * empty optional in place. Conflicts between options are declared to the parser, while a start
 * that follows from other options is derived later, from the finished fields.
 */
#include "app/RunOptions.h"

#include <fmt/format.h>

#include <sstream>

#include "app/OptionChecks.h"

namespace app {

// The parser keeps references to the fields and the --window callback captures options, so options
// must stay alive and in place until parsing is over.
void DeclareOptions(CLI::App& cli, RunOptions& options) {
  cli.add_flag("--version", options.ShowVersion, "Print the version and exit");
  cli.add_flag("--headless", options.Headless, "Run without a window (fixed 1/60 s frames)");
  cli.add_option("--frames", options.Frames, "Stop after N frames (1 to 1000000000)")->check(WholeNumber(1, RunOptions::MaxFrames));
  cli.add_option("--content", options.ContentFolder, "Content folder (default: the installed content, else the checkout's, else content/ in the current folder)");
  cli.add_option("--save-dir", options.SaveFolder, "Folder for the save and the log (default: the per-user data folder)");
  cli.add_option("--log-level", options.LogLevel, "Log level: info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  cli.add_option("--scene", options.SceneName, "Scene to start (default: Main)");
  cli.add_option("--map", options.MapKey, "Map a new game starts on, for example war_003 (default: home)");
  // The handle is kept so that --replay and --autoplay can name this option as one they refuse to
  // be combined with.
  auto* record = cli.add_option("--record", options.RecordFile, "Write the input of every frame to FILE (needs a window)");
  auto* replay = cli.add_option("--replay", options.ReplayFile, "Play the input recorded in FILE instead of the devices' input")
      ->check(CLI::ExistingFile)
      ->excludes(record);
  cli.add_option_function<std::string>(
         "--window",
         [&options](const std::string& size) {
           int width = 0;
           int height = 0;
           char separator = 0;
           std::istringstream parse(size);
           // Reading the height must reach the end of the text: 1280x720 does, while 1280x720p
           // stops at the p and is refused. A number too large for int fails the extraction
           // itself.
           if (!(parse >> width >> separator >> height) || (separator != 'x' && separator != 'X') || !parse.eof()) {
             throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, for example 1280x720");
           }
           // Both sides are checked before either is stored, so a refused size changes neither
           // field. Negative numbers parse and are refused here.
           if (width < RunOptions::MinWindowSide || height < RunOptions::MinWindowSide || width > RunOptions::MaxWindowSide ||
               height > RunOptions::MaxWindowSide) {
             throw CLI::ValidationError("--window", fmt::format("{} is outside the allowed sizes: each side from {} to {} pixels", size,
                                                                RunOptions::MinWindowSide, RunOptions::MaxWindowSide));
           }
           options.WindowWidth = width;
           options.WindowHeight = height;
         },
         "Window size WxH (default 1280x720)")
      ->type_name("WxH");
  cli.add_flag("--fullscreen", options.Fullscreen, "Open the window full screen");
  cli.add_option("--font", options.FontFile, "Font file for the game's text (default: the Simplified Chinese font fontconfig finds)")
      ->check(CLI::ExistingFile);
  cli.add_option("--screenshot", options.ScreenshotFile, "Write frame N (see --screenshot-frame) as a PNG to FILE, then quit");
  auto* autoplay = cli.add_flag("--autoplay", options.Autoplay,
                                "The program plays the game itself through its own controls and writes autoplay-report.json in the data folder")
                       ->excludes(record)
                       ->excludes(replay);
  cli.add_flag("--bot-no-shopping", options.BotNoShopping, "Under --autoplay the bot neither buys nor heals from props (for the balance report)");
  // The upper bound is the largest value the 32-bit Seed field holds.
  cli.add_option("--seed", options.Seed,
                 "Seed of the game's random numbers, 0 to 4294967295: the same seed plays the same run (default: the clock; 1 for --autoplay)")
      ->check(WholeNumber(0, UINT32_MAX));
  cli.add_option("--screenshot-frame", options.ScreenshotFrame, "The frame --screenshot writes (default 30)")
      ->check(WholeNumber(1, RunOptions::MaxFrames));
  cli.add_option("--ui-scale", options.UiScale,
                 "UI scale from 0.5 to 3, over the display's and the settings file's (default: the settings file's)")
      ->check(DecimalNumber(0.5, 3.0));
  // The name is not checked while parsing; PanelOpener::Opens judges it after the scene has
  // loaded.
  cli.add_option("--open-panel", options.OpenPanel,
                 "Open a panel once the map is live: AllyList_UI, Bag_UI, Hire_UI, Shop_UI, WeaponUpgrade_UI or Setting_UI (implies --start new)");
  // Only the two words StartTapper::ParseChoice understands get through.
  cli.add_option("--start", options.Start,
                 "Tap through the login and start panels: new (a new game) or continue (the save); implied as new by --map and --open-panel")
      ->check(CLI::IsMember({"new", "continue"}))
      ->excludes(autoplay);
}

std::string EffectiveStart(const RunOptions& options) {
  // An explicit start wins even beside --replay, a pair the parser allows.
  if (!options.Start.empty()) return options.Start;
  // Autoplay may also have been switched on after parsing, by EffectiveOptions for a run that has
  // no display. So --map war_003 alone gives "new" in a window, but an empty start there.
  const bool tapsForItself = options.Autoplay || !options.ReplayFile.empty();
  if (tapsForItself || (options.MapKey.empty() && options.OpenPanel.empty())) return "";
  return "new";
}

}  // namespace app
