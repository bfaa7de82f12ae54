// The program playing itself (--autoplay), run as the real executable, headless.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/resources/FileIO.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunGameProgram;

// One finished run: the exit code and output of the process, and the report it wrote, already
// parsed.
struct AutoplayRun {
  testing_support::ProgramResult Program;
  nlohmann::json Report;
};

// Runs the program to its end and then reads the report from the data folder. The exit code is
// left for the caller to check. Seed, frame count and folder are the inputs a test varies; a
// folder used before brings its save along.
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
  // Game time is counted at 60 frames a second, so 900 frames make 15.0 s however long the run
  // really took.
  EXPECT_NE(run.Program.Output.find("autoplay report (seed 3): 900 frames, 15.0 s of game time"), std::string::npos)
      << run.Program.Output;
  const nlohmann::json& play = run.Report.at("play");
  EXPECT_EQ(play.at("seed"), 3);
  EXPECT_EQ(play.at("frames"), 900);
  EXPECT_GE(play.at("mapsEntered").get<int>(), 1) << "the first map is entered";
  // These two depend on the speed of the machine, so they are only required to be above zero,
  // while the values under "play" can be compared exactly.
  EXPECT_GT(run.Report.at("measured").at("steadyFrames").get<int>(), 0);
  EXPECT_GT(run.Report.at("measured").at("framesPerSecond").get<double>(), 0.0);
}

TEST(Autoplay, TheSameSeedPlaysTheSameRun) {
  // Each run has its own folder. In a shared one the second run would find the first one's save
  // and continue it instead of playing the same game.
  testing_support::TempDir first;
  testing_support::TempDir second;
  const AutoplayRun one = Autoplay(first, 11, 2400);
  const AutoplayRun two = Autoplay(second, 11, 2400);
  ASSERT_EQ(one.Program.ExitCode, 0) << one.Program.Output;
  ASSERT_EQ(two.Program.ExitCode, 0) << two.Program.Output;
  // Only the "play" part is compared, because "measured" holds timings that differ between equal
  // runs.
  EXPECT_EQ(one.Report.at("play"), two.Report.at("play")) << one.Report.dump(2) << "\n" << two.Report.dump(2);
}

// The saved game inside the save file (the file wraps it as text under "data").
nlohmann::json SavedGame(const testing_support::TempDir& saves) {
  const nlohmann::json file = nlohmann::json::parse(engine::resources::FileIO::ReadAllText(saves / "Save.json"));
  // Two steps of parsing: the first entry's "data" is a string, and that string is itself JSON
  // text. A missing key throws and fails the test.
  return nlohmann::json::parse(file.at("data").at(0).at("data").get<std::string>());
}

TEST(Autoplay, ARunClearsTheFirstBattleMapAndSavesAndTheNextRunContinuesFromThatSave) {
  testing_support::TempDir saves;
  // 3000 frames are 50 seconds of game time, within which this seed must clear a map and save.
  const AutoplayRun first = Autoplay(saves, 1, 3000);
  ASSERT_EQ(first.Program.ExitCode, 0) << first.Program.Output;
  const nlohmann::json& play = first.Report.at("play");
  EXPECT_FALSE(play.at("continuedSavedGame").get<bool>());
  EXPECT_EQ(play.at("firstMap"), "home") << "a new game starts at home";
  EXPECT_GE(play.at("mapsCleared").get<int>(), 1) << first.Report.dump(2);
  EXPECT_GE(play.at("saves").get<int>(), 1) << first.Report.dump(2);
  EXPECT_NE(first.Program.Output.find("no save yet: starting a new game"), std::string::npos) << first.Program.Output;
  const nlohmann::json saved = SavedGame(saves);
  // An assertion that stops the test, because the second run below is expected to start on this
  // very map.
  ASSERT_EQ(saved.at("MapKey"), "war_001") << saved.dump(2);
  EXPECT_TRUE(saved.at("WarMapCleared").get<bool>());

  // A second run finds the save, taps the start panel's continue button and plays on from it.
  const AutoplayRun second = Autoplay(saves, 2, 600);
  ASSERT_EQ(second.Program.ExitCode, 0) << second.Program.Output;
  EXPECT_NE(second.Program.Output.find("a save is there: continuing the saved game"), std::string::npos) << second.Program.Output;
  EXPECT_TRUE(second.Report.at("play").at("continuedSavedGame").get<bool>());
  // A new game would start on "home", so "war_001" shows that the map came from the save. The seed
  // differs from the first run's, which leaves the folder as the link between them.
  EXPECT_EQ(second.Report.at("play").at("firstMap"), "war_001") << second.Report.dump(2);
  EXPECT_NE(second.Program.Output.find("continued the saved game on 'war_001'"), std::string::npos) << second.Program.Output;
}

TEST(Autoplay, AutoplayRefusesRecordedInput) {
  testing_support::TempDir folder;
  // The recording really exists, so a missing file cannot be the reason for the failure; the
  // message checked below names the conflict of options.
  engine::resources::FileIO::AtomicReplace(folder / "play.jsonl", "{\"input\": \"morrowhilldon\", \"version\": 1}\n");
  const auto run = RunGameProgram("--autoplay --headless --frames 5 --replay '" + (folder / "play.jsonl").string() + "'");
  EXPECT_NE(run.ExitCode, 0);
  EXPECT_NE(run.Output.find("excludes --autoplay"), std::string::npos) << run.Output;
}

}  // namespace
