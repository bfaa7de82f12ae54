// --start and the options that imply it: a headless run taps through the login and start
// panels with their own handlers, so --map and --open-panel reach a live game from the command
// line; a new game over a save waits out the question's countdown, continue needs a save.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// Looks for a fragment anywhere in the output, not for a full line. A short fragment therefore
// rules out more when a test expects it to be absent.
bool Says(const testing_support::ProgramResult& run, const std::string& line) {
  return run.Output.find(line) != std::string::npos;
}

// The quotes keep a folder with spaces one shell word, and the space at the end lets a test append
// its own options directly.
std::string HeadlessIn(const testing_support::TempDir& saves, int frames) {
  return "--headless --frames " + std::to_string(frames) + " --save-dir '" + saves.Path().string() + "' ";
}

// A recording of `frames` frames that presses Q (save) in frame 60, when the home map is up.
std::string SaveAtFrame60(int frames) {
  std::string text = "{\"input\": \"morrowhilldon\", \"version\": 1}\n";
  // Frames count from 1, so 90 gives the header and 90 lines. With fewer than 60 frames the
  // recording would hold no save key.
  for (int frame = 1; frame <= frames; ++frame) {
    text += "{\"frame\": " + std::to_string(frame) + (frame == 60 ? ", \"keys\": [\"Q\"], \"pressed\": [\"Q\"]" : "") + "}\n";
  }
  return text;
}

}  // namespace

// The messages on the way show that the panels were passed through rather than skipped; `Reached`
// shows that the run arrived where its options point.
TEST(StartOptionTest, MapAndPanelOptionsLogInAndStartANewGameAsTheTapsWould) {
  struct Case {
    const char* Arguments;
    const char* Reached;
  };
  for (const Case& run : {Case{"--map war_003", "map 'war_003' ready"}, Case{"--open-panel Shop_UI", "opening Shop_UI"},
                          Case{"--start new", "map 'home' ready"}, Case{"--start new --map war_010", "map 'war_010' ready"}}) {
    // A fresh folder for each row: a save or an account left by the row before could change which
    // panels and questions the next run meets.
    testing_support::TempDir saves;
    const testing_support::ProgramResult result = testing_support::RunGameProgram(HeadlessIn(saves, 120) + run.Arguments);
    ASSERT_EQ(result.ExitCode, 0) << run.Arguments << "\n" << result.Output;
    EXPECT_TRUE(Says(result, "try login failed show login ui")) << "the login panel came first: " << run.Arguments;
    EXPECT_TRUE(Says(result, "tapping the login button")) << run.Arguments;
    EXPECT_TRUE(Says(result, "toast login_success")) << "the store login ran: " << run.Arguments;
    EXPECT_TRUE(Says(result, run.Reached)) << run.Arguments << "\n" << result.Output;
    EXPECT_TRUE(std::filesystem::exists(saves / "Account.json")) << "the login remembers the account as a tap does";
  }
}

TEST(StartOptionTest, WithoutAStartOrAnOptionThatNeedsOneTheRunStaysAtTheLogin) {
  testing_support::TempDir saves;
  const testing_support::ProgramResult result = testing_support::RunGameProgram(HeadlessIn(saves, 60));
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  // The bare word covers a tap on any button, so this holds for the login and the start panel
  // alike.
  EXPECT_FALSE(Says(result, "tapping")) << result.Output;
  EXPECT_FALSE(Says(result, "ready with")) << "no map without the player's taps";
}

// The four runs share one folder and build on each other: the first leaves a save, the second ends
// while the question is open, the third starts a new game, the last continues from the file the
// first one wrote. Their order cannot change.
TEST(StartOptionTest, ANewGameOverASaveWaitsForTheCountdownAndContinueLoadsTheSave) {
  testing_support::TempDir saves;
  const std::string recording = (saves / "save.jsonl").string();
  // The temporary stream closes at the end of this statement, so the recording is complete on disk
  // before the program opens it.
  std::ofstream(recording) << SaveAtFrame60(90);
  const auto saving = testing_support::RunGameProgram(HeadlessIn(saves, 90) + "--start new --replay '" + recording + "'");
  ASSERT_EQ(saving.ExitCode, 0) << saving.Output;
  ASSERT_TRUE(std::filesystem::exists(saves / "Save.json")) << saving.Output;

  // The question holds 是 back five seconds (300 frames): before them no new game starts.
  const auto tooSoon = testing_support::RunGameProgram(HeadlessIn(saves, 200) + "--map war_002");
  // 200 frames are fewer than the countdown's 300, so the run gets as far as asking for a new game
  // but not to the answer.
  EXPECT_TRUE(Says(tooSoon, "tapping 新游戏")) << tooSoon.Output;
  EXPECT_FALSE(Says(tooSoon, "tapping 是")) << tooSoon.Output;
  EXPECT_FALSE(Says(tooSoon, "ready with")) << tooSoon.Output;
  // 420 frames leave at most 120 beyond the countdown's 300 for the login, the answer's tap and
  // the map.
  const auto replaced = testing_support::RunGameProgram(HeadlessIn(saves, 420) + "--map war_002");
  EXPECT_TRUE(Says(replaced, "tapping 是 to replace the save")) << replaced.Output;
  EXPECT_TRUE(Says(replaced, "map 'war_002' ready")) << replaced.Output;

  // The new game has not saved yet, so the save continued is the home one.
  const auto continued = testing_support::RunGameProgram(HeadlessIn(saves, 100) + "--start continue");
  EXPECT_TRUE(Says(continued, "tapping 继续游戏")) << continued.Output;
  EXPECT_TRUE(Says(continued, "map 'home' ready")) << continued.Output;
}

TEST(StartOptionTest, ALoginThePlayTimePolicyRefusesIsTappedOnceAndNoGameStarts) {
  testing_support::TempDir saves;
  // The policy lies in the save folder before the program starts, so the very first login meets
  // it.
  std::ofstream(saves / "PlayTimePolicy.json") << R"({"DailyMinutes": 0})";
  const auto refused = testing_support::RunGameProgram(HeadlessIn(saves, 120) + "--map war_003");
  ASSERT_EQ(refused.ExitCode, 0) << refused.Output;
  EXPECT_TRUE(Says(refused, "toast time_limit")) << refused.Output;
  const std::string tap = "tapping the login button";
  const std::size_t first = refused.Output.find(tap);
  // This has to stop the test: npos + 1 wraps to 0, and the search for a second tap would begin at
  // the start of the output.
  ASSERT_NE(first, std::string::npos) << refused.Output;
  EXPECT_EQ(refused.Output.find(tap, first + 1), std::string::npos) << "the login panel that comes back is the player's";
  EXPECT_FALSE(Says(refused, "ready with")) << refused.Output;
}

TEST(StartOptionTest, ContinueWithoutASaveLeavesTheStartPanelAndBadStartsAreRefused) {
  testing_support::TempDir saves;
  const auto noSave = testing_support::RunGameProgram(HeadlessIn(saves, 60) + "--start continue");
  EXPECT_EQ(noSave.ExitCode, 0) << noSave.Output;
  EXPECT_TRUE(Says(noSave, "there is no save to continue")) << noSave.Output;
  EXPECT_FALSE(Says(noSave, "ready with")) << noSave.Output;

  // An unknown word, a missing value and a pairing with --autoplay: each must fail with a message
  // that names the option.
  for (const char* arguments : {"--start later", "--start", "--start new --autoplay"}) {
    const auto refused = testing_support::RunGameProgram(HeadlessIn(saves, 5) + arguments);
    EXPECT_NE(refused.ExitCode, 0) << arguments;
    EXPECT_TRUE(Says(refused, "--start")) << arguments << "\n" << refused.Output;
  }
}
