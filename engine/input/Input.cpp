/*
 * Holds the few Input calls that need more than a read of the published frame: the checked touch
 * lookup and the handling of the attached backend.
 */
#include "engine/input/Input.h"

#include <stdexcept>

#include "engine/input/InputBackend.h"

namespace engine::input {

const Touch& Input::GetTouch(int index) {
  if (index < 0 || index >= TouchCount()) throw std::out_of_range("touch index out of range");
  return _frame.Touches[static_cast<std::size_t>(index)];
}

void Input::SetSimulateMouseWithTouches(bool enabled) {
  _simulateMouseWithTouches = enabled;
  if (_backend != nullptr) _backend->SetTouchMouseEvents(enabled);
}

void Input::AttachBackend(InputBackend* backend) {
  _backend = backend;
  // A backend attached after the switch was changed still gets the current setting.
  if (_backend != nullptr) _backend->SetTouchMouseEvents(_simulateMouseWithTouches);
}

void Input::Reset() {
  _frame = InputFrame{};
  _simulateMouseWithTouches = true;
  _backend = nullptr;
}

}  // namespace engine::input
