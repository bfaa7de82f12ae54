// SIGTERM and SIGINT end the program promptly in every state it can be in, the way a quit
// does: the frame loop stops after its frame and the run's report and log are written.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/resources/FileIO.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

struct RunState {
  const char* Name;
  const char* Arguments;
  const char* ReachedWhenLogged;  // the frame loop runs in that state once its output holds this
  int Signal;
  const char* WrittenOnStop;  // a file of the data folder the stop writes, or ""
};

void PrintTo(const RunState& state, std::ostream* out) { *out << state.Name; }

// Polls the output file; the program's start-up takes a moment on a loaded machine.
bool WaitForOutput(const std::filesystem::path& file, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(file) && engine::resources::FileIO::ReadAllText(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class StopSignalTest : public testing::TestWithParam<RunState> {
 protected:
  testing_support::TempDir _folder;
};

TEST_P(StopSignalTest, EndsTheRunPromptlyAsAQuitDoes) {
  const RunState& state = GetParam();
  const std::filesystem::path output = _folder / "output.txt";
  const std::filesystem::path saves = _folder / "saves";
  const int pid = testing_support::StartGameProgram(std::string(state.Arguments) + " --save-dir '" + saves.string() + "'", output.string());
  ASSERT_TRUE(WaitForOutput(output, state.ReachedWhenLogged)) << engine::resources::FileIO::ReadAllText(output);
  ::kill(pid, state.Signal);
  const int exitCode = testing_support::WaitForProgram(pid, 10.0);
  const std::string text = engine::resources::FileIO::ReadAllText(output);
  ASSERT_EQ(exitCode, 0) << "still running 10 s after the signal, or stopped abruptly: " << text;
  EXPECT_NE(text.find(std::string("stopping: ") + strsignal(state.Signal) + " received"), std::string::npos) << text;
  EXPECT_NE(text.find("stopped after"), std::string::npos) << "the run's end is reported: " << text;
  if (*state.WrittenOnStop != '\0') {
    EXPECT_TRUE(std::filesystem::exists(saves / state.WrittenOnStop)) << state.WrittenOnStop;
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, StopSignalTest,
    testing::Values(RunState{"TermAtTheLoginPanel", "--headless", "running the game's frame", SIGTERM, ""},
                    RunState{"IntAtTheLoginPanel", "--headless", "running the game's frame", SIGINT, ""},
                    RunState{"TermOnABattleMap", "--headless --map war_001", "map 'war_001' ready", SIGTERM, ""},
                    RunState{"TermDuringAutoplay", "--headless --autoplay", "running the game's frame", SIGTERM, "autoplay-report.json"},
                    RunState{"TermInTheArena", "--headless --scene Arena", "arena: 10 fighters placed", SIGTERM, ""}),
    [](const testing::TestParamInfo<RunState>& state) { return std::string(state.param.Name); });

}  // namespace
