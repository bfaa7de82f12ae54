#pragma once
// Pauses the application while its window has lost the focus and resumes it when the focus
// comes back, and passes on the system's word that the program is going to the background
// (a phone's home key) so the game can save first. Reads the Input service at the frame's
// PollInput stage: register it with the Application after the InputSystem. Owned by the
// run's set-up.

#include <functional>

#include "engine/base/FrameSystem.h"

namespace engine {

class FocusPause final : public FrameSystem {
 public:
  // Called once when the pause begins (true) and once when it ends (false); the sound mutes.
  std::function<void(bool paused)> OnPausedChanged;
  // Called in the frame the program is told it goes to the background.
  std::function<void()> OnEnteringBackground;

  void PollInput() override;

 private:
  void Report(bool paused);

  bool _paused = false;
};

}  // namespace engine
