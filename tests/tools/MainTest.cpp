// Runs the real morrowhilldon-tools program, so that what happens at its exit is tested too:
// the printed problem list must survive and the program must end with its own exit code.


#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

namespace {

using testing::HasSubstr;
using testing::Not;

const std::filesystem::path ShippedContent = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "content";

using ToolsRun = testing_support::ProgramResult;

// The executable is quoted here, but the arguments go to the shell as they are, so the caller
// quotes its own paths, as the test below does for --root.
ToolsRun RunTools(const std::string& arguments) {
  return testing_support::RunShellCommand(std::string("'") + MORROWHILLDON_TOOLS_EXECUTABLE + "' " + arguments);
}

struct ToolsCase {
  const char* Name;
  const char* Command;
  const char* BrokenTemplate;  // written over a listed template when set
  int ExitCode;
  const char* Printed;
};

class ToolsProgram : public testing::TestWithParam<ToolsCase> {};

TEST_P(ToolsProgram, EndsWithItsOwnExitCodeAndKeepsWhatItPrinted) {
  const ToolsCase& c = GetParam();
  testing_support::TempDir content;
  // Each case gets its own copy of the content, so a template broken for one case reaches neither
  // the shipped files nor the other cases.
  std::filesystem::copy(ShippedContent, content.Path(), std::filesystem::copy_options::recursive);
  // The stream is a temporary: it closes, and so flushes, at the end of this statement, before the
  // program starts and reads the file.
  if (c.BrokenTemplate != nullptr) std::ofstream(content / "Prefabs/World/Ground.prefab") << c.BrokenTemplate;
  const ToolsRun run = RunTools("--log-level off --root '" + content.Path().string() + "' " + c.Command);
  EXPECT_TRUE(run.Exited) << run.Output;
  EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Output;
  EXPECT_THAT(run.Output, HasSubstr(c.Printed));
  // The C library prints "double free" when it finds its heap damaged, and the sanitizers' reports
  // carry "Sanitizer" in their headings. Either would show a memory error that the expected text
  // alone would hide.
  EXPECT_THAT(run.Output, Not(HasSubstr("double free")));
  EXPECT_THAT(run.Output, Not(HasSubstr("Sanitizer")));
}

// The truncated template still expects "templates listed" next to exit code 1, so a failing scan
// must print its summary too.
INSTANTIATE_TEST_SUITE_P(
    Commands, ToolsProgram,
    testing::Values(ToolsCase{"CheckSoundContent", "check-content", nullptr, 0, "content is sound"},
                    ToolsCase{"CheckWithABrokenTemplate", "check-content", R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})", 1, "Prefabs/World/Ground"},
                    ToolsCase{"ScanWithABrokenTemplate", "scan-prefabs", "{\"name\": ", 1, "templates listed"},
                    ToolsCase{"ScanSoundContent", "scan-prefabs", nullptr, 0, "templates listed"}),
    [](const testing::TestParamInfo<ToolsCase>& testCase) { return testCase.param.Name; });

}  // namespace
