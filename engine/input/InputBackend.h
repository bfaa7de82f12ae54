#pragma once
// Where the Input service's state comes from: real devices (SdlInputBackend) or a timeline
// (ScriptedInputBackend). Owned by whoever sets up the run; the InputSystem asks it for the
// frame's state once per frame, at the start of the frame.

#include "engine/input/InputFrame.h"

namespace engine::input {

class InputBackend {
 public:
  virtual ~InputBackend() = default;

  // Writes this frame's state into `frame`; the previous frame's value is passed in so its
  // storage can be reused.
  virtual void Poll(InputFrame& frame) = 0;
  // Whether touches also arrive as left-mouse events (on by default, as on SDL).
  virtual void SetTouchMouseEvents(bool enabled) = 0;
  // False once the user asked to close the program (the window's close button).
  virtual bool KeepRunning() const { return true; }
};

}  // namespace engine::input
