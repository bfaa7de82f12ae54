/*
 * Passes one reused frame from the backend to Input and then to the recorder, so the recording
 * gets the frame that was published.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"
#include "engine/input/Recorder.h"

namespace engine::input {

InputSystem::InputSystem(InputBackend& backend) : _backend(backend) {
  Input::AttachBackend(&_backend);
  _frame.Touches.reserve(InputFrame::ReservedFingers);
  Input::ReserveTouches(InputFrame::ReservedFingers);
}

InputSystem::~InputSystem() {
  // Another system may have attached its own backend since; that one stays.
  if (Input::AttachedBackend() == &_backend) Input::AttachBackend(nullptr);
}

void InputSystem::PollInput() {
  _backend.Poll(_frame);
  Input::Publish(_frame);
  if (_recorder != nullptr) _recorder->Write(_frame);
}

}  // namespace engine::input
