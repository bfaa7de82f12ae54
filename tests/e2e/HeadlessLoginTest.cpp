// The store login without a window: a run with no remembered account waits at the login
// panel, replayed taps log in and start a game on the home map, and the next run logs in
// silently with the account the first one remembered.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TapRecording.h"
#include "tests/support/TempDir.h"

namespace {

bool Says(const testing_support::ProgramResult& run, const std::string& line) {
  return run.Output.find(line) != std::string::npos;
}

}  // namespace

TEST(HeadlessLoginTest, WithoutAnAccountTheRunWaitsForTheLoginAndReplayedTapsLogInAndPlay) {
  testing_support::TempDir saves;
  const std::string common = "--headless --save-dir '" + saves.Path().string() + "' --frames ";
  const testing_support::ProgramResult waiting = testing_support::RunGameProgram(common + "60");
  ASSERT_EQ(waiting.ExitCode, 0) << waiting.Output;
  EXPECT_TRUE(Says(waiting, "try login failed show login ui")) << waiting.Output;
  EXPECT_FALSE(Says(waiting, "map 'home' ready")) << "no game before the login";

  const std::string recording = (saves / "login.jsonl").string();
  std::ofstream(recording) << testing_support::TapRecording(120, testing_support::LogInAndStartNewGame());
  const testing_support::ProgramResult playing = testing_support::RunGameProgram(common + "120 --replay '" + recording + "'");
  ASSERT_EQ(playing.ExitCode, 0) << playing.Output;
  EXPECT_TRUE(Says(playing, "toast login_success")) << playing.Output;
  EXPECT_TRUE(Says(playing, "map 'home' ready")) << playing.Output;

  const testing_support::ProgramResult again = testing_support::RunGameProgram(common + "30");
  EXPECT_FALSE(Says(again, "try login failed show login ui")) << again.Output;
  EXPECT_TRUE(Says(again, "toast login_success")) << "the remembered account logs in silently";
}
