#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/PointerClaims.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TapBlocker.h"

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
    _pressedPointers.clear();
    return;
  }
  // Lifts go before presses, so the order of one frame's touches does not matter and a finger
  // id that ends and begins again within a frame ends the old press first.
  int clicks = TrackFingers(true);
  TrackFingers(false);
  // A release belongs to the press before it, so it is looked at first.
  bool mouseClicked = false;
  if (Input::LeftMouseUp()) mouseClicked = Track(MousePointerId, PointerEvent::Released, Input::MousePosition());
  if (Input::LeftMouseDown()) Track(MousePointerId, PointerEvent::Pressed, Input::MousePosition());
  // A touch that also arrives as the mouse clicks once: the mouse counts only alone.
  if (clicks == 0 && mouseClicked) clicks = 1;
  for (int i = 0; i < clicks; ++i) Click();
}

int Button::TrackFingers(bool releases) {
  int clicks = 0;
  for (const input::Touch& touch : Input::Touches()) {
    switch (touch.Phase) {
      case TouchPhase::Began:
        if (!releases) Track(touch.FingerId, PointerEvent::Pressed, touch.Position);
        break;
      case TouchPhase::Ended:
        if (releases && Track(touch.FingerId, PointerEvent::Released, touch.Position)) ++clicks;
        break;
      case TouchPhase::Canceled:
        if (releases) Track(touch.FingerId, PointerEvent::Lost, touch.Position);
        break;
      default: break;
    }
  }
  return clicks;
}

bool Button::Track(int pointer, PointerEvent event, Vector2 position) {
  switch (event) {
    case PointerEvent::Pressed:
      if (!IsPressed(pointer) && Inside(position)) _pressedPointers.push_back(pointer);
      return false;
    case PointerEvent::Released:
      if (!IsPressed(pointer)) return false;
      std::erase(_pressedPointers, pointer);
      // A pointer that a scroll view took for a drag scrolled; it does not click.
      return Inside(position) && !PointerClaims::IsClaimed(pointer);
    case PointerEvent::Lost:
      std::erase(_pressedPointers, pointer);
      return false;
  }
  return false;
}

bool Button::IsPressed(int pointer) const {
  return std::find(_pressedPointers.begin(), _pressedPointers.end(), pointer) != _pressedPointers.end();
}

bool Button::Inside(Vector2 position) const {
  const RectTransform* rect = GetComponent<RectTransform>();
  return rect != nullptr && RectMask::IsVisible(*rect, position) && !TapBlocker::IsCovered(GetGameObject(), position);
}

void Button::OnEnable() {
  FocusNavigator::Register(*this, [](Component& self) {
    auto& button = static_cast<Button&>(self);
    if (button.Interactable) button.Click();
  });
}

void Button::OnDisable() {
  _pressedPointers.clear();
  FocusNavigator::Unregister(*this);
}

}  // namespace engine::ui
