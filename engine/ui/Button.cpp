#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/PointerClaims.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

using input::Input;
using input::TouchPhase;

Button::ListenerId Button::AddClickListener(Listener listener) {
  _listeners.emplace_back(++_lastListenerId, std::move(listener));
  return _lastListenerId;
}

void Button::RemoveClickListener(ListenerId id) {
  std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void Button::Click() {
  // Clicks are rare; a copy keeps the run safe from listeners that change the list.
  const auto listeners = _listeners;
  for (const auto& [id, listener] : listeners) listener();
}

void Button::Update() {
  if (!Interactable) {
    _pressedPointer.reset();
    return;
  }
  bool clicked = false;
  for (const input::Touch& touch : Input::Touches()) {
    switch (touch.Phase) {
      case TouchPhase::Began: clicked |= Track(touch.FingerId, PointerEvent::Pressed, touch.Position); break;
      case TouchPhase::Ended: clicked |= Track(touch.FingerId, PointerEvent::Released, touch.Position); break;
      case TouchPhase::Canceled: clicked |= Track(touch.FingerId, PointerEvent::Lost, touch.Position); break;
      default: break;
    }
  }
  // A release belongs to the press before it, so it is looked at first.
  if (Input::LeftMouseUp()) clicked |= Track(MousePointerId, PointerEvent::Released, Input::MousePosition());
  if (Input::LeftMouseDown()) clicked |= Track(MousePointerId, PointerEvent::Pressed, Input::MousePosition());
  // A touch that also arrives as the mouse clicks once.
  if (clicked) Click();
}

bool Button::Track(int pointer, PointerEvent event, Vector2 position) {
  switch (event) {
    case PointerEvent::Pressed:
      if (!_pressedPointer && Inside(position)) _pressedPointer = pointer;
      return false;
    case PointerEvent::Released:
      if (_pressedPointer != pointer) return false;
      _pressedPointer.reset();
      // A pointer that a scroll view took for a drag scrolled; it does not click.
      return Inside(position) && !PointerClaims::IsClaimed(pointer);
    case PointerEvent::Lost:
      if (_pressedPointer == pointer) _pressedPointer.reset();
      return false;
  }
  return false;
}

bool Button::Inside(Vector2 position) const {
  const RectTransform* rect = GetComponent<RectTransform>();
  return rect != nullptr && RectMask::IsVisible(*rect, position);
}

}  // namespace engine::ui
