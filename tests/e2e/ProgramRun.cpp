/*
 * Starts the executable through the shell, either to its end with the result handed back, or in
 * the background with its output sent to a file. The background path returns a pid that belongs to
 * the caller: signals go to it directly, and WaitForProgram then reaps it and turns the way it
 * ended into one number.
 */
#include "tests/e2e/ProgramRun.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <stdexcept>

namespace testing_support {

ProgramResult RunGameProgram(const std::string& arguments, const std::string& environment) {
  return RunShellCommand(environment + " '" + MORROWHILLDON_EXECUTABLE + "' " + arguments);
}

int StartGameProgram(const std::string& arguments, const std::string& outputFile, const std::string& environment) {
  const std::string command =
      "exec " + environment + " '" + MORROWHILLDON_EXECUTABLE + "' " + arguments + " > '" + outputFile + "' 2>&1";
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    throw std::runtime_error("cannot start " + command);
  }
  return pid;
}

int WaitForProgram(int pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  // With WNOHANG, waitpid returns 0 as long as the child still runs.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A program that leaves SIGTERM unhandled gives 128 + 15 = 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
