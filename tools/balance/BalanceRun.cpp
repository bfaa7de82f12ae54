/*
 * Plays the game once per seed in child processes, reads the JSON report each one leaves behind,
 * and turns the results into a summary written as Markdown, JSON, SVG and PNG. Run is the entry
 * point: it settles the seeds, the comparison figures and the game program before any child
 * starts, then hands the seeds to PlayAll, whose threads call PlaySeed. A run that goes wrong is
 * recorded in its SeedRun's Error and the others carry on, while bad options or output that cannot
 * be written throw. Goals are only reported; the return value counts failed runs.
 */
#include "tools/balance/BalanceRun.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tools/balance/BalanceWriter.h"
#include "tools/balance/TownComparison.h"

// POSIX leaves this declaration to the program. RunProgram passes it on so that children inherit
// the environment.
extern char** environ;

namespace tools::balance {
namespace {

// Nine digits at most, so the largest value, 999999999, fits 32 bits and std::stoul cannot
// overflow. Signs, blanks and empty text are refused; `whole` serves only the message.
std::uint32_t ParseSeed(const std::string& text, const std::string& whole) {
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw std::invalid_argument(fmt::format("--seeds '{}': '{}' is not a seed number", whole, text));
  }
  return static_cast<std::uint32_t>(std::stoul(text));
}

// A file that cannot be opened reads as empty text, not as an error, so callers check that it
// exists first.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing here brings out a full disk or a failed open while it can still be reported; the
  // destructor would swallow it.
  if (!out.flush()) throw std::runtime_error(fmt::format("{}: cannot be written", file.string()));
}

// Runs `arguments` (the program first) with its output going to `logFile`; returns its exit
// status, or a text saying why it did not end normally.
std::string RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& logFile) {
  // An empty return means the program ran and exited with 0; any other text is ready to be shown.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open above: the actions run in order, and stderr copies whatever stdout points
  // to at that moment.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv;
  // The pointers borrow from `arguments`, which outlives the call, and the list must end with a
  // null pointer.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // Returns the error number instead of setting errno, hence strerror(failed). A name without a
  // slash is looked up in PATH, which is how a bare converter name can work.
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return fmt::format("{} could not be started: {}", arguments[0], std::strerror(failed));
  int status = 0;
  // A signal arriving in this process can interrupt the wait; the child is still running then, so
  // the wait starts again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFSIGNALED(status)) return fmt::format("{} ended by signal {}", arguments[0], WTERMSIG(status));
  return fmt::format("{} exited with {}", arguments[0], WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

SeedRun PlaySeed(const BalanceOptions& options, const std::filesystem::path& game, const std::filesystem::path& work, std::uint32_t seed) {
  // A folder of its own for each seed keeps saves, log and report apart while several games run at
  // once.
  const std::filesystem::path saveFolder = work / fmt::format("seed-{}", seed);
  std::filesystem::create_directories(saveFolder);
  std::vector<std::string> arguments{game.string(), "--autoplay", "--headless", "--seed", std::to_string(seed), "--frames",
                                     std::to_string(options.Frames), "--save-dir", saveFolder.string()};
  if (options.BotNoShopping) arguments.emplace_back("--bot-no-shopping");
  const std::string outcome = RunProgram(arguments, saveFolder / "output.log");
  const std::filesystem::path report = saveFolder / "autoplay-report.json";
  // The report is read even after a bad exit, so a run that crashed late keeps its visits next to
  // its error.
  SeedRun run = std::filesystem::exists(report) ? BalanceRun::ReadReport(seed, ReadText(report)) : SeedRun::Of(seed);
  // How the process ended takes precedence over a complaint about the report, since a crash
  // usually explains a broken one.
  if (!outcome.empty()) run.Error = fmt::format("{} (see {})", outcome, (saveFolder / "output.log").string());
  else if (!std::filesystem::exists(report)) run.Error = "no autoplay report written";
  return run;
}

// Runs the seeds on `jobs` threads, each waiting on one game process at a time.
std::vector<SeedRun> PlayAll(const BalanceOptions& options, const std::vector<std::uint32_t>& seeds, const std::filesystem::path& game,
                             const std::filesystem::path& work, const std::function<void(const std::string&)>& progress) {
  // Full size from the start, so each worker writes to its own slot without a lock and the results
  // keep the order of the seeds, whichever game ends first.
  std::vector<SeedRun> runs(seeds.size());
  std::atomic<std::size_t> next = 0;
  std::mutex printing;
  std::size_t finished = 0;
  const auto worker = [&] {
    // The atomic increment gives each index to exactly one worker. A worker that draws an index
    // past the end stops.
    for (std::size_t index = next++; index < seeds.size(); index = next++) {
      runs[index] = PlaySeed(options, game, work, seeds[index]);
      const SeedRun& run = runs[index];
      const auto cleared = std::count_if(run.Visits.begin(), run.Visits.end(), [](const BattleVisit& v) { return v.Cleared; });
      // Guards `finished` and lets only one thread call `progress` at a time. The callback still
      // runs on worker threads, not on the caller's.
      std::lock_guard lock(printing);
      ++finished;
      progress(run.Error.empty()
                   ? fmt::format("[{}/{}] seed {}: {} battle-map visits, {} clears, {:.0f} s of game time", finished, seeds.size(),
                                 run.Seed, run.Visits.size(), cleared, run.GameSeconds)
                   : fmt::format("[{}/{}] seed {}: failed: {}", finished, seeds.size(), run.Seed, run.Error));
    }
  };
  // hardware_concurrency may return 0 when it does not know, so at least one thread is used.
  const int jobs = options.Jobs > 0 ? options.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::jthread> threads;
  // No more threads than seeds: 3 seeds with 16 jobs start 3.
  for (int job = 0; job < std::min<int>(jobs, static_cast<int>(seeds.size())); ++job) threads.emplace_back(worker);
  // Destroying a jthread joins it, so all slots are filled before `runs` is returned.
  threads.clear();
  return runs;
}

// A fresh private folder under the system's temporary folder for the runs' save folders.
std::filesystem::path MakeWorkFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morrowhilldon-balance-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards `pattern`
  // holds the real name. The folder is open to its owner only.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error(fmt::format("{}: {}", pattern, std::strerror(errno)));
  return pattern;
}

}  // namespace

// "1-3,7" gives 1, 2, 3, 7. An empty part, as in "1,,2" or "5-", is refused by ParseSeed, and
// empty text yields no parts and ends at the last check.
std::vector<std::uint32_t> BalanceRun::ParseSeeds(const std::string& text) {
  std::vector<std::uint32_t> seeds;
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    const auto dash = part.find('-');
    if (dash == std::string::npos) {
      seeds.push_back(ParseSeed(part, text));
      continue;
    }
    const std::uint32_t first = ParseSeed(part.substr(0, dash), text), last = ParseSeed(part.substr(dash + 1), text);
    // The order is compared first because the unsigned difference would wrap for a reversed range.
    if (last < first || last - first > 100000) throw std::invalid_argument(fmt::format("--seeds '{}': '{}' is not a range", text, part));
    // `last` has at most nine digits, so `seed` can pass it without wrapping and the loop ends.
    for (std::uint32_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
  }
  if (seeds.empty()) throw std::invalid_argument(fmt::format("--seeds '{}': no seeds", text));
  return seeds;
}

std::filesystem::path BalanceRun::GameBeside(const std::filesystem::path& toolsProgram) {
  return toolsProgram.parent_path() / "morrowhilldon";
}

SeedRun BalanceRun::ReadReport(std::uint32_t seed, const std::string& reportText) {
  SeedRun run = SeedRun::Of(seed);
  try {
    const auto play = nlohmann::json::parse(reportText).at("play");
    run.GameSeconds = play.at("gameSeconds").get<double>();
    for (const auto& visit : play.at("battleVisits")) {
      run.Visits.push_back({visit.at("map").get<std::string>(), visit.at("enteredAtSeconds").get<double>(),
                            visit.at("moneyOnEntry").get<long long>(), visit.at("levelOnEntry").get<int>(),
                            visit.at("cleared").get<bool>(), visit.at("clearedAtSeconds").get<double>(), visit.at("deaths").get<int>()});
    }
  } catch (const nlohmann::json::exception& error) {
    // A missing key or a wrong type can strike halfway through the list; the visits read so far
    // are dropped so that a partial run is not counted.
    run.Visits.clear();
    run.Error = fmt::format("the autoplay report does not read: {}", error.what());
  }
  return run;
}

std::optional<RunKindFigures> BalanceRun::ReadComparison(const std::filesystem::path& folder) {
  // No folder means no comparison was asked for, while a folder without a report is an error.
  if (folder.empty()) return std::nullopt;
  const std::filesystem::path report = folder / "balance.json";
  if (!std::filesystem::exists(report)) throw std::runtime_error(fmt::format("--compare {}: no balance.json there", folder.string()));
  try {
    return TownComparison::FiguresOfReport(ReadText(report));
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(fmt::format("--compare {}: {}", report.string(), error.what()));
  }
}

int BalanceRun::Run(const BalanceOptions& options, const std::function<void(const std::string&)>& progress) {
  const std::vector<std::uint32_t> seeds = ParseSeeds(options.Seeds);
  // Read before the hour of runs, so a wrong folder is said at once.
  const std::optional<RunKindFigures> withoutTown = ReadComparison(options.CompareFolder);
  // The link leads to the running tool itself, so the game is found beside it whatever the current
  // directory is.
  const std::filesystem::path game = options.GameProgram.empty() ? GameBeside(std::filesystem::read_symlink("/proc/self/exe")) : options.GameProgram;
  if (!std::filesystem::exists(game)) throw std::runtime_error(fmt::format("{}: no game program there (name it with --game)", game.string()));
  std::filesystem::create_directories(options.OutFolder);
  const std::filesystem::path work = MakeWorkFolder();
  // The absolute path matters for a bare name such as "game": it was checked in the current
  // directory, but posix_spawnp would look for it in PATH.
  const std::vector<SeedRun> runs = PlayAll(options, seeds, std::filesystem::absolute(game), work, progress);
  const BalanceSummary summary = Summarise(runs);
  const RunDescription description{options.Seeds, options.Frames};
  std::string markdown = BalanceWriter::Markdown(summary, description);
  std::string json = BalanceWriter::Json(summary, description);
  std::optional<GoalCheck> townGoal;
  if (withoutTown) {
    const RunKindFigures withTown = TownComparison::FiguresOf(summary);
    markdown += "\n" + TownComparison::Markdown(withTown, *withoutTown);
    // The ordered type keeps the keys as the writer laid them out; the plain one would sort them.
    // "town" is added at the end.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(json);
    document["town"] = TownComparison::Json(withTown, *withoutTown);
    json = document.dump(2) + "\n";
    townGoal = TownComparison::Goal(withTown, *withoutTown);
  }
  WriteText(options.OutFolder / "balance.md", markdown);
  WriteText(options.OutFolder / "balance.json", json);
  WriteText(options.OutFolder / "balance.svg", BalanceWriter::Svg(summary, description));
  // The converter reads the SVG from disk, so it has to be written first. If the conversion fails,
  // the other three files are already in place, and the throw leaves the work folder with the
  // converter's log.
  const std::string converted = RunProgram({options.SvgConverter.string(), "--format", "png", "--output",
                                            (options.OutFolder / "balance.png").string(), (options.OutFolder / "balance.svg").string()},
                                           work / "rsvg-convert.log");
  if (!converted.empty()) throw std::runtime_error(fmt::format("balance.png: {} (install librsvg2-bin)", converted));
  // The runs' save folders stay only when a run failed: their logs say why.
  if (summary.FailedRuns == 0) std::filesystem::remove_all(work);
  else progress(fmt::format("{} runs failed; their logs are in {}", summary.FailedRuns, work.string()));
  for (const GoalCheck& check : CheckGoals(summary)) {
    progress(fmt::format("goal {}: {}: {}", check.Held ? "held" : "missed", check.Goal, check.Measured));
  }
  if (townGoal) progress(fmt::format("goal {}: {}: {}", townGoal->Held ? "held" : "missed", townGoal->Goal, townGoal->Measured));
  progress(fmt::format("{} of {} seeds cleared war_010; wrote balance.md, balance.json, balance.svg and balance.png to {}",
                       summary.SeedsClearingWar010, seeds.size(), options.OutFolder.string()));
  return summary.FailedRuns;
}

}  // namespace tools::balance
