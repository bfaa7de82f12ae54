#pragma once
// The browser build's frame loop: the browser calls one frame at a time (emscripten's main
// loop) and the running game lives on after main has returned, until its run is over.
// Frames follow the display (requestAnimationFrame) unless the page asks for a timer
// (MORROWHILLDON_WEB_PACING=timer, set by the page from ?pacing=timer): headless Chromium's
// test runs advance animation frames only when something draws on screen, a timer always.

#include <memory>

#include "app/RunningGame.h"

namespace app {

class WebMainLoop {
 public:
  // Takes the game over and returns at once; the browser then runs its frames.
  static void Start(std::unique_ptr<RunningGame> game);

 private:
  static void OneFrame();
  static void End(int exitCode);
};

}  // namespace app
