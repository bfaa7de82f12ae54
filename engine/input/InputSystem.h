#pragma once
// Fixes the frame's input: at the PollInput stage (the first thing of every frame) it asks the
// backend for the frame's state, publishes it in Input and, when recording, writes it to the
// recording. Owned by the run's set-up next to its backend; register it with the Application
// before any system that reads Input in PollInput (the UI layout).

#include "engine/base/FrameSystem.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputFrame.h"

namespace engine::input {

class Recorder;

class InputSystem final : public FrameSystem {
 public:
  // Attaches the backend to Input for the system's lifetime.
  explicit InputSystem(InputBackend& backend);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Every polled frame is also written to `recorder` (nullptr stops recording).
  void SetRecorder(Recorder* recorder) { _recorder = recorder; }

  void PollInput() override;
  bool KeepRunning() override { return _backend.KeepRunning(); }

 private:
  InputBackend& _backend;
  Recorder* _recorder = nullptr;
  InputFrame _frame;
};

}  // namespace engine::input
