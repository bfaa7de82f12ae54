#pragma once
// Runs the real morrowhilldon executable and collects its exit code and output.

#include <string>

namespace testing_support {

struct ProgramResult {
  int ExitCode = -1;
  std::string Output;  // stdout and stderr together
};

// `arguments` is appended to the executable's path as it stands (tests pass fixed words);
// `environment` goes before it ("env -u DISPLAY").
ProgramResult RunGameProgram(const std::string& arguments, const std::string& environment = "");

}  // namespace testing_support
