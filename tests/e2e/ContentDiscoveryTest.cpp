// The game and its tools find their content from any folder they are started in, and refuse
// to start without content, with one line naming where they looked.
#include <gtest/gtest.h>


#include <string>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

using testing_support::RunGameProgram;

namespace {

// Starts the game and the tools through the shell and judges each run by its exit code and its
// captured text. A start folder is set with a "cd ... &&" prefix in the child's shell, so the test
// process itself stays where it is. Paths on the command lines pass through Quoted, which keeps a
// path with spaces one argument and needs a path without a single quote in it. Expected messages
// use the plain path, because the shell strips the quotes before the program sees them.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// Built from a compile-time path, so the expected text does not depend on the folder the tests are
// run in.
const std::filesystem::path CheckoutContent = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content";

// The second argument lands before the quoted executable, so it can hold variable assignments or a
// "cd ... &&"; an empty one adds just a space.
testing_support::ProgramResult RunTools(const std::string& arguments, const std::string& environment) {
  return testing_support::RunShellCommand(environment + " '" + MORROWHILLDON_TOOLS_EXECUTABLE + "' " + arguments);
}

// Counts newline characters: "a\nb\n" gives 2, and a last line without its newline is not counted.
std::size_t LinesOf(const std::string& output) {
  std::size_t lines = 0;
  for (char c : output) lines += c == '\n';
  return lines;
}

TEST(ContentDiscovery, TheBuiltGameStartedFromAnotherFolderPlaysTheCheckoutsContent) {
  testing_support::TempDir elsewhere;
  const auto result = RunGameProgram("--headless --frames 30 --save-dir " + Quoted(elsewhere / "saves"),
                                     "cd " + Quoted(elsewhere.Path()) + " &&");
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The newline in the searched text marks the end of the path, so a longer path that merely
  // begins the same does not match.
  EXPECT_NE(result.Output.find("content folder: " + CheckoutContent.string() + "\n"), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("scene 'Main' loaded"), std::string::npos) << result.Output;
}

TEST(ContentDiscovery, AGivenFolderWithoutContentStopsTheGameBeforeAnyWindowWithOneLine) {
  testing_support::TempDir empty;
  // DISPLAY stays as it is: a window would open if the run got that far.
  const auto result = RunGameProgram("--content " + Quoted(empty.Path()) + " --save-dir " + Quoted(empty / "saves"));
  EXPECT_EQ(result.ExitCode, 2) << result.Output;
  EXPECT_EQ(LinesOf(result.Output), 1u) << result.Output;
  EXPECT_NE(result.Output.find("--content " + empty.Path().string() + ": no content there (looked for " +
                               (empty / "Scenes").string() + "/)"),
            std::string::npos)
      << result.Output;
}

TEST(ContentDiscovery, AGivenFolderThatDoesNotExistStopsTheGameWithExitCode2) {
  testing_support::TempDir saves;
  const auto result = RunGameProgram("--content " + Quoted(saves / "no/such") + " --save-dir " + Quoted(saves.Path()));
  EXPECT_EQ(result.ExitCode, 2) << result.Output;
  EXPECT_EQ(LinesOf(result.Output), 1u) << result.Output;
  EXPECT_NE(result.Output.find("--content " + (saves / "no/such").string() + ": no such folder"), std::string::npos) << result.Output;
}

TEST(ContentDiscovery, TheToolsFindTheCheckoutsContentFromAnotherFolderAndRefuseAnEmptyOne) {
  testing_support::TempDir elsewhere;
  const auto found = RunTools("check-content", "cd " + Quoted(elsewhere.Path()) + " &&");
  EXPECT_EQ(found.ExitCode, 0) << found.Output;
  EXPECT_NE(found.Output.find("content is sound"), std::string::npos) << found.Output;

  // Both options must end in the same refusal, so the text is compared from the folder on, without
  // the option's name.
  for (const char* option : {"--content", "--root"}) {
    const auto refused = RunTools(std::string(option) + " " + Quoted(elsewhere.Path()) + " check-content", "");
    EXPECT_EQ(refused.ExitCode, 2) << option << ": " << refused.Output;
    EXPECT_NE(refused.Output.find(elsewhere.Path().string() + ": no content there"), std::string::npos) << refused.Output;
  }
}

}  // namespace
