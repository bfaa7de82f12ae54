// The Arena scene as a whole program: a headless run ends with one side beaten and says which,
// and the input recorded in a window run (under Xvfb) replays headless to the same outcome.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// The hero's side wins at about frame 400 of 60 a second; 600 frames leave room.
constexpr int Frames = 600;

// The whole outcome line: which side won, how many stand and at which frame.
std::string OutcomeIn(const std::string& output) {
  static const std::regex line("arena: (the hero's side|the enemies) won with [0-9]+ standing at frame [0-9]+");
  std::smatch match;
  return std::regex_search(output, match, line) ? match[0].str() : std::string();
}

std::string WinnerIn(const std::string& output) {
  static const std::regex line("arena: (the hero's side|the enemies) won");
  std::smatch match;
  return std::regex_search(output, match, line) ? match[1].str() : std::string();
}

class ArenaReplayTest : public testing::Test {
 protected:
  std::string Common() const {
    return "--scene Arena --frames " + std::to_string(Frames) + " --save-dir '" + _folder.Path().string() + "'";
  }

  testing_support::TempDir _folder;
};

TEST_F(ArenaReplayTest, AHeadlessRunEndsWithOneSideBeatenAndSaysWhichWon) {
  const testing_support::ProgramResult run = testing_support::RunGameProgram(Common() + " --headless");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("arena: 10 fighters placed"), std::string::npos) << run.Output;
  EXPECT_FALSE(WinnerIn(run.Output).empty()) << run.Output;
}

TEST_F(ArenaReplayTest, TheArenaBeginsNoMapChangeAndLogsNoError) {
  const testing_support::ProgramResult run = testing_support::RunGameProgram(
      "--scene Arena --frames 30 --headless --save-dir '" + _folder.Path().string() + "'");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find("failed at step"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("play stays on its own field"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("arena: 10 fighters placed"), std::string::npos) << run.Output;
}

TEST_F(ArenaReplayTest, TwoHeadlessRunsWithOneSeedFightTheSameFight) {
  const std::string seeded = Common() + " --headless --seed 3";
  const testing_support::ProgramResult first = testing_support::RunGameProgram(seeded);
  const testing_support::ProgramResult second = testing_support::RunGameProgram(seeded);
  ASSERT_EQ(first.ExitCode, 0) << first.Output;
  ASSERT_EQ(second.ExitCode, 0) << second.Output;
  const std::string outcome = OutcomeIn(first.Output);
  ASSERT_FALSE(outcome.empty()) << first.Output;
  EXPECT_EQ(OutcomeIn(second.Output), outcome) << second.Output;
  EXPECT_NE(first.Output.find("random seed: 3 (from --seed)"), std::string::npos) << first.Output;
}

TEST_F(ArenaReplayTest, ARecordingMadeInTheWindowReplaysHeadlessToTheSameOutcome) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed: no window tests";
  const std::filesystem::path recording = _folder / "arena.jsonl";
  const std::string suppressions = std::filesystem::absolute("tests/e2e/SystemLibraryLeaks.supp").string();
  const testing_support::ProgramResult window = testing_support::RunGameProgram(
      Common() + " --window 1280x720 --record '" + recording.string() + "'",
      "LSAN_OPTIONS=suppressions='" + suppressions + "' xvfb-run -a -s '-screen 0 1280x720x24'");
  ASSERT_EQ(window.ExitCode, 0) << window.Output;
  ASSERT_TRUE(std::filesystem::exists(recording));
  const std::string winner = WinnerIn(window.Output);
  ASSERT_FALSE(winner.empty()) << window.Output;

  const testing_support::ProgramResult replay =
      testing_support::RunGameProgram(Common() + " --headless --replay '" + recording.string() + "'");
  ASSERT_EQ(replay.ExitCode, 0) << replay.Output;
  EXPECT_NE(replay.Output.find("replaying"), std::string::npos) << replay.Output;
  EXPECT_EQ(WinnerIn(replay.Output), winner) << replay.Output;
}

}  // namespace
