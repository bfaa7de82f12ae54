#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <ostream>
#include <string>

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
  for (const char* option : {"--help", "--version", "--headless", "--frames", "--content", "--save-dir", "--log-level", "--scene", "--map",
                             "--open-panel", "--start", "--seed", "--ui-scale", "--replay", "--record", "--window"}) {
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

// A value the option cannot take is refused before anything starts, in the option's terms.
struct RefusedValue {
  const char* Name;
  const char* Arguments;
  const char* Message;
};

class CommandLineRefuses : public testing::TestWithParam<RefusedValue> {};

void PrintTo(const RefusedValue& value, std::ostream* out) { *out << value.Arguments; }

TEST_P(CommandLineRefuses, AValueOutOfItsRangeSayingWhatItMayBe) {
  const auto result = RunGameProgram(std::string(GetParam().Arguments) + " --headless");
  EXPECT_NE(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find(GetParam().Message), std::string::npos) << result.Output;
  EXPECT_EQ(result.Output.find("starting"), std::string::npos) << "refused before the run starts: " << result.Output;
}

INSTANTIATE_TEST_SUITE_P(
    Values, CommandLineRefuses,
    testing::Values(RefusedValue{"NoFrames", "--frames 0", "--frames: 0 is too small: at least 1"},
                    RefusedValue{"FortyDigitFrames", "--frames 1234567890123456789012345678901234567890",
                                 "--frames: 1234567890123456789012345678901234567890 is too large: at most 1000000000"},
                    RefusedValue{"FramesPastTheLimit", "--frames 1000000001", "--frames: 1000000001 is too large: at most 1000000000"},
                    RefusedValue{"EmptyFrames", "--frames ''", "--frames: \"\" is not a whole number from 1 to 1000000000"},
                    RefusedValue{"SignedFrames", "--frames +5", "--frames: \"+5\" is not a whole number"},
                    RefusedValue{"FortyDigitScreenshotFrame", "--screenshot-frame 9999999999999999999999999999999999999999",
                                 "--screenshot-frame: 9999999999999999999999999999999999999999 is too large: at most 1000000000"},
                    RefusedValue{"EmptySeed", "--seed ''", "--seed: \"\" is not a whole number from 0 to 4294967295"},
                    RefusedValue{"NegativeSeed", "--seed -1", "--seed: \"-1\" is not a whole number from 0 to 4294967295"},
                    RefusedValue{"SeedPast32Bits", "--seed 4294967296", "--seed: 4294967296 is too large: at most 4294967295"},
                    RefusedValue{"TinyWindow", "--window 10x10",
                                 "--window: 10x10 is outside the allowed sizes: each side from 64 to 16384 pixels"},
                    RefusedValue{"HugeUiScale", "--ui-scale 9", "--ui-scale: 9 is outside the range: a number from 0.5 to 3"},
                    RefusedValue{"EmptyUiScale", "--ui-scale ''", "--ui-scale: \"\" is not a number from 0.5 to 3"}),
    [](const testing::TestParamInfo<RefusedValue>& value) { return std::string(value.param.Name); });

// What a run asks for and the content lacks stops it before any window: one line naming what
// was looked for and where, exit code 2.
TEST(CommandLine, ASceneOrAMapThatIsNotThereIsRefusedWithExitCodeTwoNamingWhatWasLookedFor) {
  testing_support::TempDir saves;
  const std::string common = " --frames 5 --save-dir '" + saves.Path().string() + "'";
  const auto scene = RunGameProgram("--scene Nope" + common, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(scene.ExitCode, 2) << scene.Output;
  EXPECT_NE(scene.Output.find("--scene Nope: no such scene: looked for Scenes/Nope.scene in "), std::string::npos) << scene.Output;
  EXPECT_EQ(scene.Output.find("starting"), std::string::npos) << scene.Output;

  const auto map = RunGameProgram("--headless --map war_999" + common);
  EXPECT_EQ(map.ExitCode, 2) << map.Output;
  EXPECT_NE(map.Output.find("--map war_999: no such map; the map keys are home, war_001, war_002"), std::string::npos) << map.Output;
  EXPECT_EQ(map.Output.find("saved map"), std::string::npos) << "the run never started at home: " << map.Output;
}

TEST(CommandLine, AReplayOfSomethingThatIsNoRecordingIsRefusedAtOnceNamingIt) {
  testing_support::TempDir saves;
  const auto result = RunGameProgram("--headless --frames 5 --replay /dev/zero --save-dir '" + saves.Path().string() + "'");
  EXPECT_NE(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("/dev/zero: not an input recording (not a regular file)"), std::string::npos) << result.Output;
}

TEST(CommandLine, AnEmptyXdgDataHomeCountsAsUnset) {
  testing_support::TempDir home;
  const auto result = RunGameProgram("--headless --frames 2", "env XDG_DATA_HOME= HOME='" + home.Path().string() + "'");
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("data folder: " + (home / ".local/share/Tamberwick/Morrowhilldon").string()), std::string::npos)
      << result.Output;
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

// JOBS caps the parallel jobs of scripts/run and scripts/test; a value that is not a count is
// refused before anything installs or builds.
TEST(Scripts, AJobsValueThatIsNoCountIsRefusedBeforeAnythingBuilds) {
  for (const char* script : {"scripts/run", "scripts/test"}) {
    for (const char* jobs : {"0", "abc", "-3"}) {
      const std::string command = std::string("JOBS=") + jobs + " '" + MORROWHILLDON_SOURCE_DIR + "/" + script + "' 2>&1";
      FILE* pipe = ::popen(command.c_str(), "r");
      ASSERT_NE(pipe, nullptr);
      std::string output;
      char buffer[512];
      for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
      const int status = ::pclose(pipe);
      EXPECT_EQ(WEXITSTATUS(status), 2) << command << ": " << output;
      EXPECT_NE(output.find(std::string("JOBS=") + jobs + " is not a whole number from 1 to 9999"), std::string::npos) << output;
    }
  }
}
