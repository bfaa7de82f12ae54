// The new-game question over the start panel, tapped by a recording as a player taps it: the
// question is modal, so a tap on it never reaches the start panel's buttons beneath.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/TapRecording.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ScreenPoint;
using testing_support::Tap;

// At 1280x720, with a save the start panel shows 新游戏, 继续游戏 and 退出登录.
constexpr ScreenPoint NewGameWithSave{640, 418};
constexpr ScreenPoint ContinueWithSave{640, 330};
// Where the question's 否 lies over 退出登录's right end, and its text over 继续游戏's top.
constexpr ScreenPoint NoOverLogout{730, 256};
constexpr ScreenPoint TextOverContinue{640, 355};

bool Says(const testing_support::ProgramResult& run, const std::string& line) {
  return run.Output.find(line) != std::string::npos;
}

class NewGameQuestionReplayTest : public testing::Test {
 protected:
  // A first run logs in, starts a new game and saves it at home (Q in frame 60).
  void SetUp() override {
    std::string save = "{\"input\": \"morrowhilldon\", \"version\": 1}\n";
    for (int frame = 1; frame <= 90; ++frame) {
      save += "{\"frame\": " + std::to_string(frame) + (frame == 60 ? ", \"keys\": [\"Q\"], \"pressed\": [\"Q\"]" : "") + "}\n";
    }
    std::ofstream(saves / "save.jsonl") << save;
    const auto saving = testing_support::RunGameProgram(Headless(90) + "--start new --replay '" + (saves / "save.jsonl").string() + "'");
    ASSERT_EQ(saving.ExitCode, 0) << saving.Output;
    ASSERT_TRUE(std::filesystem::exists(saves / "Save.json")) << saving.Output;
    ASSERT_TRUE(std::filesystem::exists(saves / "Account.json")) << saving.Output;
  }

  std::string Headless(int frames) const {
    return "--headless --frames " + std::to_string(frames) + " --save-dir '" + saves.Path().string() + "' ";
  }
  // The remembered account logs in silently; the start panel is up long before frame 30.
  testing_support::ProgramResult Replay(int frames, const std::vector<Tap>& taps) {
    const std::string recording = (saves / "taps.jsonl").string();
    std::ofstream(recording) << testing_support::TapRecording(frames, taps);
    return testing_support::RunGameProgram(Headless(frames) + "--replay '" + recording + "'");
  }

  testing_support::TempDir saves;
};

}  // namespace

TEST_F(NewGameQuestionReplayTest, Tapping否ClosesTheQuestionWithoutLoggingOutAndTheStartPanelStillWorks) {
  const auto run = Replay(220, {{30, NewGameWithSave}, {60, NoOverLogout}, {90, ContinueWithSave}});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_FALSE(Says(run, "toast logout")) << run.Output;
  EXPECT_TRUE(std::filesystem::exists(saves / "Account.json")) << "the account is kept";
  EXPECT_TRUE(Says(run, "map 'home' ready")) << "否 closed the question, then 继续游戏 continued the save\n" << run.Output;
}

TEST_F(NewGameQuestionReplayTest, TappingTheQuestionsTextDoesNotContinueTheOldSave) {
  const auto run = Replay(160, {{30, NewGameWithSave}, {60, TextOverContinue}});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_FALSE(Says(run, "ready with")) << run.Output;
}
