/*
 * Turns the first signal of a graceful period into a quit request and others into immediate exit,
 * through two shared atomics.
 */
#include "app/StopSignals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "engine/app/Application.h"

namespace app::StopSignals {
namespace {

std::atomic<bool> graceful{false};
std::atomic<int> received{0};

// Only async-signal-safe calls: atomics, write and _exit.
void OnStopSignal(int signal) {
  // The exchange runs only when graceful, so a signal outside that leaves received at 0; SIGINT
  // (2) then exits with 130.
  if (!graceful.load() || received.exchange(signal) != 0) {
    constexpr char message[] = "morrowhilldon: stopped by a signal\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(128 + signal);
  }
  engine::Application::Quit();
}

}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  // System calls that a signal interrupts resume where possible, not fail with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void SetStopsGracefully(bool isGraceful) {
  graceful.store(isGraceful);
  if (isGraceful && received.load() != 0) engine::Application::Quit();
}

int Received() { return received.load(); }

}  // namespace app::StopSignals
