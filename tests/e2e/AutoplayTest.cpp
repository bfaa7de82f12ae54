// The program playing itself (--autoplay), run as the real executable, headless.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/resources/FileIO.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunGameProgram;

struct AutoplayRun {
  testing_support::ProgramResult Program;
  nlohmann::json Report;
};

AutoplayRun Autoplay(const testing_support::TempDir& saves, int seed, int frames) {
  AutoplayRun run;
  run.Program = RunGameProgram("--autoplay --headless --seed " + std::to_string(seed) + " --frames " + std::to_string(frames) +
                               " --save-dir '" + saves.Path().string() + "'");
  const std::string text = engine::resources::FileIO::ReadAllText(saves / "autoplay-report.json");
  run.Report = nlohmann::json::parse(text);
  return run;
}

TEST(Autoplay, ARunPrintsItsReportAndWritesItAsJsonInTheDataFolder) {
  testing_support::TempDir saves;
  const AutoplayRun run = Autoplay(saves, 3, 900);
  ASSERT_EQ(run.Program.ExitCode, 0) << run.Program.Output;
  EXPECT_NE(run.Program.Output.find("autoplay report (seed 3): 900 frames, 15.0 s of game time"), std::string::npos)
      << run.Program.Output;
  const nlohmann::json& play = run.Report.at("play");
  EXPECT_EQ(play.at("seed"), 3);
  EXPECT_EQ(play.at("frames"), 900);
  EXPECT_GE(play.at("mapsEntered").get<int>(), 1) << "the first map is entered";
  EXPECT_GT(run.Report.at("measured").at("steadyFrames").get<int>(), 0);
  EXPECT_GT(run.Report.at("measured").at("framesPerSecond").get<double>(), 0.0);
}

TEST(Autoplay, TheSameSeedPlaysTheSameRun) {
  testing_support::TempDir first;
  testing_support::TempDir second;
  const AutoplayRun one = Autoplay(first, 11, 2400);
  const AutoplayRun two = Autoplay(second, 11, 2400);
  ASSERT_EQ(one.Program.ExitCode, 0) << one.Program.Output;
  ASSERT_EQ(two.Program.ExitCode, 0) << two.Program.Output;
  EXPECT_EQ(one.Report.at("play"), two.Report.at("play")) << one.Report.dump(2) << "\n" << two.Report.dump(2);
}

TEST(Autoplay, AutoplayRefusesRecordedInput) {
  testing_support::TempDir folder;
  engine::resources::FileIO::AtomicReplace(folder / "play.jsonl", "{\"input\": \"morrowhilldon\", \"version\": 1}\n");
  const auto run = RunGameProgram("--autoplay --headless --frames 5 --replay '" + (folder / "play.jsonl").string() + "'");
  EXPECT_NE(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("excludes --autoplay"), std::string::npos) << run.Output;
}

}  // namespace
