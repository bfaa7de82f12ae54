#pragma once
// A clickable UI element: every pointer (each finger, or the left mouse button) that goes down
// inside the element's visible rectangle (not clipped by a RectMask, not under a TapBlocker drawn
// over it) and comes up inside it,
// without a scroll view taking it for a drag, clicks it once, whatever the other fingers do, and
// the click listeners run in the order they were added. Lives on an object with a RectTransform (the action menu's
// entries); checks the pointers in its Update hook, from the frame's Input state.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {

class Button : public Component {
  ENGINE_COMPONENT(Button)

 public:
  using Listener = std::function<void()>;
  using ListenerId = std::size_t;
  // The left mouse button's pointer id; fingers have ids from 0 up.
  static constexpr int MousePointerId = -1;

  Button() = default;
  // A copy has the fields, not the listeners or a press in progress: listeners belong to
  // whoever added them to this very button.
  Button(const Button& other) : Component(other), Interactable(other.Interactable) {}

  bool Interactable = true;  // "interactable"; a button that is not ignores pointers

  ListenerId AddClickListener(Listener listener);
  void RemoveClickListener(ListenerId id);
  void RemoveAllClickListeners() { _listeners.clear(); }
  std::size_t ClickListenerCount() const { return _listeners.size(); }

  // Runs the listeners now. Listeners added or removed by a listener take effect next time.
  void Click();

  void VisitFields(FieldVisitor& visitor) override { visitor.Field("interactable", Interactable); }

 protected:
  void Update() override;
  // A button is a focus target for the game pad while it is enabled.
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class PointerEvent { Pressed, Released, Lost };
  // Returns true when this event completes a click.
  bool Track(int pointer, PointerEvent event, Vector2 position);
  bool IsPressed(int pointer) const;
  bool Inside(Vector2 position) const;
  int TrackFingers(bool releases);

  std::vector<int> _pressedPointers;  // pointers down on this button now; capacity is kept
  std::vector<std::pair<ListenerId, Listener>> _listeners;
  ListenerId _lastListenerId = 0;
};

}  // namespace engine::ui
