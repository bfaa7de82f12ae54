// Runs `morrowhilldon-tools balance` for real: two short autoplay runs of the built game, side
// by side, and the four files they are reported in.


#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

namespace {

using ToolsRun = testing_support::ProgramResult;

// Runs the built tools program in a shell and hands back its exit code and output. The program's
// own path is quoted here, but `arguments` goes in as it stands, so each caller puts single quotes
// round the paths it passes.
ToolsRun RunTools(const std::string& arguments) {
  return testing_support::RunShellCommand(std::string("'") + MORROWHILLDON_TOOLS_EXECUTABLE + "' " + arguments);
}

// A file that cannot be opened gives an empty string, not an error, so a missing report shows up
// as a failed search or a JSON parse error in the caller. Binary mode keeps the PNG's bytes
// unchanged.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BalanceCommand, TwoShortSeedsRunSideBySideAndAreReportedInFourFiles) {
  testing_support::TempDir folder;
  const auto out = folder / "report";
  // The game is found beside the tools program, as in the build folder and the installed bin/.
  const ToolsRun run = RunTools("balance --seeds 1-2 --frames 2400 --jobs 2 --out '" + out.string() + "'");
  // Fatal on purpose: after a failed command there may be no reports to read below.
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("] seed 1:"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("] seed 2:"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("[2/2]"), std::string::npos) << run.Output;

  const auto json = nlohmann::json::parse(ReadText(out / "balance.json"));
  ASSERT_EQ(json.at("seeds").size(), 2u);
  for (const auto& seed : json["seeds"]) {
    EXPECT_EQ(seed.at("error"), "");
    // 40 s of play reach the first battle map.
    EXPECT_GE(seed.at("deepestWarMap").get<int>(), 1) << seed;
    // 2400 frames at 60 a second are 40 s; the tolerance of 0.5 s is 30 frames.
    EXPECT_NEAR(seed.at("gameSeconds").get<double>(), 40.0, 0.5);
  }
  ASSERT_FALSE(json.at("maps").empty());
  EXPECT_EQ(json["maps"][0]["map"], "war_001");
  // Attempts are summed over the seeds, so two runs that each enter war_001 at least once give 2
  // or more.
  EXPECT_GE(json["maps"][0]["attempts"].get<int>(), 2);

  EXPECT_NE(ReadText(out / "balance.md").find("| war_001 |"), std::string::npos);
  EXPECT_NE(ReadText(out / "balance.svg").find("<title>seed 2</title>"), std::string::npos);
  // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison skips
  // index 0.
  EXPECT_EQ(ReadText(out / "balance.png").substr(1, 3), "PNG");
}

TEST(BalanceCommand, AGameProgramThatIsNotThereIsNamedAndNothingRuns) {
  testing_support::TempDir folder;
  const ToolsRun run = RunTools("balance --seeds 1 --frames 60 --game '" + (folder / "nowhere").string() + "' --out '" + (folder / "out").string() + "'");
  EXPECT_EQ(run.ExitCode, 1);
  // Only the end of the path is matched, since the temporary folder's own name differs from run to
  // run.
  EXPECT_NE(run.Output.find("nowhere: no game program there"), std::string::npos) << run.Output;
}

TEST(BalanceCommand, AGameThatFailsIsAFailedSeedAndAFailingExit) {
  testing_support::TempDir folder;
  // `false` starts and exits with 1 without writing a report.
  const ToolsRun run = RunTools("balance --seeds 4 --frames 60 --game /bin/false --out '" + (folder / "out").string() + "'");
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  EXPECT_NE(run.Output.find("seed 4: failed: /bin/false exited with 1"), std::string::npos) << run.Output;
  // The report is written even when its only seed failed, and counts that seed in failedRuns.
  const auto json = nlohmann::json::parse(ReadText(folder / "out" / "balance.json"));
  EXPECT_EQ(json.at("failedRuns"), 1);
}

TEST(BalanceCommand, NoShoppingReachesEveryRunsBot) {
  testing_support::TempDir folder;
  // A stand-in game that notes what it was asked to play.
  const auto game = folder / "game.sh";
  {
    // The inner scope closes the script before the tool starts it; until then the text may still
    // sit in the buffer, and a system may refuse to run a file that is open for writing.
    std::ofstream script(game);
    // `>>` appends, so the arguments of both runs end up in one file. The exit code 1 makes both
    // seeds fail, which is why the command is expected to return 1.
    script << "#!/bin/sh\necho \"$@\" >> '" << (folder / "asked").string() << "'\nexit 1\n";
  }
  // A file made by a stream has no execute permission, and without it the script could not be
  // started.
  std::filesystem::permissions(game, std::filesystem::perms::owner_all);
  const ToolsRun run = RunTools("balance --seeds 1-2 --frames 60 --bot-no-shopping --game '" + game.string() + "' --out '" +
                                (folder / "out").string() + "'");
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  const std::string asked = ReadText(folder / "asked");
  std::size_t runs = 0;
  // Counts the starts of the game by its `--autoplay` argument; searching on from `at + 1` moves
  // past each hit.
  for (std::size_t at = asked.find("--autoplay"); at != std::string::npos; at = asked.find("--autoplay", at + 1)) ++runs;
  EXPECT_EQ(runs, 2u) << asked;
  std::size_t noShopping = 0;
  for (std::size_t at = asked.find("--bot-no-shopping"); at != std::string::npos; at = asked.find("--bot-no-shopping", at + 1)) ++noShopping;
  EXPECT_EQ(noShopping, 2u) << asked;
}

TEST(BalanceCommand, ACompareFolderWithoutAReportIsNamedBeforeAnyRun) {
  testing_support::TempDir folder;
  const ToolsRun run = RunTools("balance --seeds 1 --frames 60 --game /bin/false --compare '" + (folder / "none").string() + "' --out '" +
                                (folder / "out").string() + "'");
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  EXPECT_NE(run.Output.find("none: no balance.json there"), std::string::npos) << run.Output;
  // The exit code alone proves little here, because a run of /bin/false would also end in 1. The
  // absent seed line shows that the folder was checked first.
  EXPECT_EQ(run.Output.find("seed 1:"), std::string::npos) << "a run was played: " << run.Output;
}

TEST(BalanceCommand, ACompareReportSetsTheTownSectionBesideThisRun) {
  testing_support::TempDir folder;
  const auto without = folder / "without";
  // The first run's report folder is the second run's `--compare` input, so it must succeed first.
  // Seed and frame count are the same in both, leaving shopping as the only play setting that
  // differs.
  const ToolsRun first = RunTools("balance --seeds 1 --frames 1200 --bot-no-shopping --out '" + without.string() + "'");
  ASSERT_EQ(first.ExitCode, 0) << first.Output;
  const auto out = folder / "with";
  const ToolsRun run = RunTools("balance --seeds 1 --frames 1200 --compare '" + without.string() + "' --out '" + out.string() + "'");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("the town matters"), std::string::npos) << run.Output;
  EXPECT_NE(ReadText(out / "balance.md").find("## The town: with shopping and without"), std::string::npos);
  const auto json = nlohmann::json::parse(ReadText(out / "balance.json"));
  EXPECT_EQ(json.at("town").at("withoutShopping").at("seeds"), 1);
  EXPECT_EQ(json.at("town").at("withShopping").at("deepestAt").size(), 4u);
}

}  // namespace
