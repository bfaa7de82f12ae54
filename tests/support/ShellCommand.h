#pragma once
// Runs a shell command line and collects its exit code and output, for the tests that run the
// real programs (the game, the tools, cmake --install).

#include <string>

namespace testing_support {

struct ProgramResult {
  bool Exited = false;  // false: ended by a signal, an abort included
  int ExitCode = -1;
  std::string Output;  // stdout and stderr together
};

// The command line as it stands (stderr joined to stdout).
ProgramResult RunShellCommand(const std::string& command);

}  // namespace testing_support
