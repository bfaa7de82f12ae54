/*
 * Keeps the one running game in a file-wide pointer that Start fills, OneFrame steps and End
 * empties. A false StepFrame ends the run with 0, an exception with 1.
 */
#include "app/WebMainLoop.h"

#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <string_view>

#include "engine/base/Log.h"

namespace app {
namespace {

std::unique_ptr<RunningGame> running;

bool PacedByTimer() {
  const char* pacing = std::getenv("MORROWHILLDON_WEB_PACING");
  return pacing != nullptr && std::string_view(pacing) == "timer";
}

}  // namespace

// The loop call's last argument, 0, makes it return here instead of unwinding the caller's stack.
void WebMainLoop::Start(std::unique_ptr<RunningGame> game) {
  running = std::move(game);
  engine::Log::Info("browser main loop starting ({})", PacedByTimer() ? "paced by a timer" : "paced by the display");
  // 0 frames per second: the browser's animation frames; 60: a 1/60 s timer.
  emscripten_set_main_loop(&WebMainLoop::OneFrame, PacedByTimer() ? 60 : 0, 0);
}

void WebMainLoop::OneFrame() {
  if (!running) return;
  try {
    if (!running->App().StepFrame()) End(0);
  } catch (const std::exception& error) {
    engine::Log::Error("{}", error.what());
    End(1);
  }
}

void WebMainLoop::End(int exitCode) {
  emscripten_cancel_main_loop();
  // Finish needs the game alive, so the reset follows it.
  running->Finish();
  running.reset();
  engine::Log::Info("the run is over (exit code {})", exitCode);
}

}  // namespace app
