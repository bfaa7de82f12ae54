#pragma once
// Runs the real morrowhilldon executable and collects its exit code and output.

#include <string>

#include "tests/support/ShellCommand.h"

namespace testing_support {

// `arguments` is appended to the executable's path as it stands (tests pass fixed words);
// `environment` goes before it ("env -u DISPLAY").
ProgramResult RunGameProgram(const std::string& arguments, const std::string& environment = "");

// The executable started in the background, its output going to `outputFile`; the process id
// is the game's own (the shell that starts it execs it).
int StartGameProgram(const std::string& arguments, const std::string& outputFile, const std::string& environment = "");
// Waits up to `seconds` for `pid` to end: its exit code (128 + the signal when a signal ended
// it), or -1 when it was still running (it is then killed).
int WaitForProgram(int pid, double seconds);

}  // namespace testing_support
