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

  const std::string logFile = engine::resources::FileIO::ReadAllText(saves / "morrowhilldon.log");
  EXPECT_NE(logFile.find("data folder: "), std::string::npos) << "the log file in the data folder gets the same lines";
}

TEST(CommandLine, HelpListsEveryOption) {
  const auto result = RunGameProgram("--help");
  EXPECT_EQ(result.ExitCode, 0);
  for (const char* option : {"--help", "--version", "--headless", "--frames", "--content", "--save-dir", "--log-level", "--scene"}) {
    EXPECT_NE(result.Output.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, BadOptionsFailWithAMessage) {
  for (const char* arguments : {"--bogus", "--frames 0", "--frames many", "--log-level loud", "--content /no/such/folder"}) {
    const auto result = RunGameProgram(arguments);
    EXPECT_NE(result.ExitCode, 0) << arguments;
    EXPECT_FALSE(result.Output.empty()) << arguments;
  }
}

TEST(CommandLine, VersionPrintsTheGameAndItsVersion) {
  const auto result = RunGameProgram("--version");
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output.rfind("Morrowhilldon ", 0), 0u) << result.Output;
}

TEST(CommandLine, ASceneFileWithAnErrorStopsTheRunNamingTheFileAndThePlace) {
  testing_support::TempDir content;
  std::filesystem::create_directories(content / "Scenes");
  engine::resources::FileIO::AtomicReplace(content / "Scenes/Broken.scene",
                                           R"({"name": "Broken", "objects": [{"name": "Panel", "components": [{"type": "Nope"}]}]})");
  testing_support::TempDir saves;
  const auto result = RunGameProgram("--headless --frames 5 --scene Broken --content '" + content.Path().string() +
                                     "' --save-dir '" + saves.Path().string() + "'");
  EXPECT_NE(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("Scenes/Broken.scene: object 'Panel': unknown component type 'Nope'"), std::string::npos)
      << result.Output;
}
