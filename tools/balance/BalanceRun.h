#pragma once
// `morrowhilldon-tools balance`: runs one headless autoplay process of the game per seed,
// several at once, each with its own save folder, reads each run's autoplay report and writes
// balance.md, balance.json, balance.svg and balance.png into the output folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/balance/BalanceStats.h"
#include "tools/balance/TownComparison.h"

namespace tools::balance {

struct BalanceOptions {
  std::string Seeds = "1-20";
  long long Frames = 216000;
  int Jobs = 0;  // 0: one per core
  std::filesystem::path OutFolder;
  std::filesystem::path GameProgram;  // empty: the game beside this program
  std::filesystem::path SvgConverter = "rsvg-convert";
  bool BotNoShopping = false;  // every run's bot neither buys nor heals from props
  std::filesystem::path CompareFolder;  // a --bot-no-shopping report's folder, or empty
};

class BalanceRun {
 public:
  // "1-20", "3,5,9-12": the seeds in the order given; throws std::invalid_argument naming
  // the bad part.
  static std::vector<std::uint32_t> ParseSeeds(const std::string& text);
  // The game program beside the running tools program.
  static std::filesystem::path GameBeside(const std::filesystem::path& toolsProgram);
  // An autoplay report's text as a run; a report that does not parse is the run's Error.
  static SeedRun ReadReport(std::uint32_t seed, const std::string& reportText);
  // The figures of the --bot-no-shopping report in `folder` (none for an empty path); throws
  // std::runtime_error naming the folder or file when there is no such report.
  static std::optional<RunKindFigures> ReadComparison(const std::filesystem::path& folder);

  // Runs every seed, prints a line per finished seed through `progress`, writes the reports;
  // returns the number of runs that failed (0: all went well).
  static int Run(const BalanceOptions& options, const std::function<void(const std::string&)>& progress);
};

}  // namespace tools::balance
