#include "engine/app/FocusPause.h"

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"

namespace engine {

void FocusPause::PollInput() {
  // Saving comes before pausing: a phone may stop the program soon after the word.
  if (input::Input::EnteringBackground() && OnEnteringBackground) OnEnteringBackground();
  const bool paused = !input::Input::Focused();
  if (paused != _paused) Report(paused);
}

void FocusPause::Report(bool paused) {
  _paused = paused;
  Application::SetPaused(paused);
  Log::Info("{}", paused ? "window lost the focus: paused" : "window has the focus again: resumed");
  if (OnPausedChanged) OnPausedChanged(paused);
}

}  // namespace engine
