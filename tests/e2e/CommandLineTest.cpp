/*
 * Runs the real executable with different options and judges it from outside, by its exit code,
 * its output and the files it leaves. Runs that should work must exit with 0, and refused ones
 * must exit with another code and say why. Temporary folders hold the saves, scenes and recordings
 * that the tests supply, so these do not touch a player's data. The checks look for parts of
 * messages, so rewording a message in the program can break a test here.
 */
#include <gtest/gtest.h>

#include "engine/resources/FileIO.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

using testing_support::RunGameProgram;

TEST(CommandLine, AHeadlessRunOfSomeFramesExitsCleanlyAndLogsItsFolders) {
  testing_support::TempDir saves;
  const auto result = RunGameProgram("--headless --frames 120 --save-dir '" + saves.Path().string() + "'");
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("data folder: " + saves.Path().string()), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("content folder: "), std::string::npos);
  EXPECT_NE(result.Output.find("stopped after 120 frames"), std::string::npos);

  // The program has ended by now, so the log file can be read as a whole.
  const std::string logFile = engine::resources::FileIO::ReadAllText(saves / "morrowhilldon.log");
  EXPECT_NE(logFile.find("data folder: "), std::string::npos) << "the log file in the data folder gets the same lines";
}

TEST(CommandLine, HelpListsEveryOption) {
  const auto result = RunGameProgram("--help");
  EXPECT_EQ(result.ExitCode, 0);
  // The list is kept by hand: an option added to the program is not checked here until its name is
  // added too.
  for (const char* option : {"--help", "--version", "--headless", "--frames", "--content", "--save-dir", "--log-level", "--scene", "--map", "--open-panel", "--start"}) {
    EXPECT_NE(result.Output.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, BadOptionsFailWithAMessage) {
  // In turn an unknown option, a count below the smallest allowed, a count that is not a number,
  // an unknown level and a folder that does not exist.
  for (const char* arguments : {"--bogus", "--frames 0", "--frames many", "--log-level loud", "--content /no/such/folder"}) {
    const auto result = RunGameProgram(arguments);
    EXPECT_NE(result.ExitCode, 0) << arguments;
    EXPECT_FALSE(result.Output.empty()) << arguments;
  }
}

TEST(CommandLine, VersionPrintsTheGameAndItsVersion) {
  const auto result = RunGameProgram("--version");
  EXPECT_EQ(result.ExitCode, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // output begins with the name and a space.
  EXPECT_EQ(result.Output.rfind("Morrowhilldon ", 0), 0u) << result.Output;
}

TEST(CommandLine, ASceneFileWithAnErrorStopsTheRunNamingTheFileAndThePlace) {
  testing_support::TempDir content;
  // The file below goes into this subfolder, so the folder is made first.
  std::filesystem::create_directories(content / "Scenes");
  // The scene is well-formed JSON and its one mistake is the component type, so the run must fail
  // on that and not on the parsing.
  engine::resources::FileIO::AtomicReplace(content / "Scenes/Broken.scene",
                                           R"({"name": "Broken", "objects": [{"name": "Panel", "components": [{"type": "Nope"}]}]})");
  testing_support::TempDir saves;
  const auto result = RunGameProgram("--headless --frames 5 --scene Broken --content '" + content.Path().string() +
                                     "' --save-dir '" + saves.Path().string() + "'");
  EXPECT_NE(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("Scenes/Broken.scene: object 'Panel': unknown component type 'Nope'"), std::string::npos)
      << result.Output;
}

TEST(CommandLine, ARecordedInputFileReplaysHeadlessAndABrokenOneIsRefusedWithItsLine) {
  testing_support::TempDir folder;
  // The first line is a header and each later line is one frame, which is why three lines replay
  // as 2 frames. The second frame leaves out the screen and the pressed keys, and the recording is
  // still accepted. The run is longer than the recording, 5 frames against 2, and must still end
  // normally.
  engine::resources::FileIO::AtomicReplace(folder / "play.jsonl",
                                           "{\"input\": \"morrowhilldon\", \"version\": 1}\n"
                                           "{\"frame\": 1, \"screen\": [1280, 720], \"keys\": [\"W\"], \"pressed\": [\"W\"]}\n"
                                           "{\"frame\": 2, \"keys\": [\"W\"]}\n");
  engine::resources::FileIO::AtomicReplace(folder / "broken.jsonl",
                                           "{\"input\": \"morrowhilldon\", \"version\": 1}\n{\"frame\": 1, \"keys\": 7}\n");
  const std::string saves = " --save-dir '" + (folder / "saves").string() + "'";

  const auto replay = RunGameProgram("--headless --frames 5 --replay '" + (folder / "play.jsonl").string() + "'" + saves);
  EXPECT_EQ(replay.ExitCode, 0) << replay.Output;
  EXPECT_NE(replay.Output.find("replaying 2 frames of input"), std::string::npos) << replay.Output;

  const auto broken = RunGameProgram("--headless --frames 5 --replay '" + (folder / "broken.jsonl").string() + "'" + saves);
  EXPECT_NE(broken.ExitCode, 0);
  EXPECT_NE(broken.Output.find("broken.jsonl: line 2"), std::string::npos) << broken.Output;

  // Recording takes its input from a window, so it is refused together with --headless.
  const auto record = RunGameProgram("--headless --frames 5 --record '" + (folder / "out.jsonl").string() + "'" + saves);
  EXPECT_NE(record.ExitCode, 0);
  EXPECT_NE(record.Output.find("--record needs a window"), std::string::npos) << record.Output;
}

TEST(CommandLine, ASceneNameThatClimbsOutOfTheContentFolderIsRefused) {
  testing_support::TempDir saves;
  // Scenes are looked up in the Scenes folder, so the first ".." leads back to the content root
  // and the second one leaves it.
  const auto result = RunGameProgram("--headless --frames 5 --scene ../../secret --save-dir '" + saves.Path().string() + "'");
  EXPECT_NE(result.ExitCode, 0);
  // The message is checked as well as the exit code, because a scene that merely does not exist
  // could also fail the run.
  EXPECT_NE(result.Output.find("climbs out of the content root"), std::string::npos) << result.Output;
}
