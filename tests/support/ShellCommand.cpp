/*
 * Runs the command through popen, reads its output to the end and only then lets pclose wait for
 * the exit status.
 */
#include "tests/support/ShellCommand.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace testing_support {

ProgramResult RunShellCommand(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  // A program that does not exist is not caught here: the shell starts and reports it with exit
  // code 127.
  if (pipe == nullptr) throw std::runtime_error("cannot start " + command);
  ProgramResult result;
  std::array<char, 4096> buffer{};
  std::size_t read;
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.Output.append(buffer.data(), read);
  const int status = ::pclose(pipe);
  result.Exited = WIFEXITED(status);
  result.ExitCode = result.Exited ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testing_support
