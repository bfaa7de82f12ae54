/*
 * Wraps the executable in a shell command, drains its merged output through a pipe to the end, and
 * only then closes the pipe to learn the exit code.
 */
#include "tests/e2e/ProgramRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace testing_support {

ProgramResult RunGameProgram(const std::string& arguments, const std::string& environment) {
  const std::string command = environment + " '" + MORROWHILLDON_EXECUTABLE + "' " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot start " + command);
  ProgramResult result;
  std::array<char, 4096> buffer{};
  std::size_t read;
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.Output.append(buffer.data(), read);
  const int status = ::pclose(pipe);
  // A wait status that is not a normal exit carries no code, so it becomes -1.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testing_support
