#pragma once
// The Input service that game code reads: this frame's touches, the left mouse button and wheel, held
// and pressed keys, the game pad, the window's focus, and the screen size. Static; the InputSystem publishes a new state at the
// start of every frame (frame order step 1) and nothing changes it until the next frame.
// Tests may publish a state directly.

#include <span>

#include "engine/input/InputFrame.h"

namespace engine::input {

class InputBackend;

class Input {
 public:
  Input() = delete;

  static std::span<const Touch> Touches() { return _frame.Touches; }
  static int TouchCount() { return static_cast<int>(_frame.Touches.size()); }
  static const Touch& GetTouch(int index);

  static bool LeftMouseDown() { return _frame.Mouse.Down; }
  static bool LeftMouseHeld() { return _frame.Mouse.Held; }
  static bool LeftMouseUp() { return _frame.Mouse.Up; }
  static Vector2 MousePosition() { return _frame.Mouse.Position; }
  // Wheel notches this frame (positive: turned away from the user).
  static float MouseWheel() { return _frame.Mouse.Wheel; }

  static bool GetKey(Key key) { return _frame.Held(key); }
  static bool GetKeyDown(Key key) { return _frame.Pressed(key); }

  // The game pads as one; Connected is false while none is plugged in.
  static const PadState& Pad() { return _frame.Pad; }
  // False while the window has lost the focus.
  static bool Focused() { return _frame.Focused; }
  static bool EnteringBackground() { return _frame.EnteringBackground; }

  static Vector2 ScreenSize() { return _frame.ScreenSize; }
  static const InputFrame& Current() { return _frame; }

  // The switch that stops touches from also arriving as left-mouse events. On by default;
  // the game turns it off because it tracks fingers and the mouse side by side.
  static bool SimulateMouseWithTouches() { return _simulateMouseWithTouches; }
  static void SetSimulateMouseWithTouches(bool enabled);

  // Makes `frame` this frame's state (copied into storage that is reused from frame to frame).
  static void Publish(const InputFrame& frame) { _frame = frame; }
  // Makes room for `fingers` touches in that storage, so publishing them allocates nothing.
  static void ReserveTouches(std::size_t fingers) { _frame.Touches.reserve(fingers); }
  // The backend that the switch above is passed on to (nullptr: none).
  static void AttachBackend(InputBackend* backend);
  static InputBackend* AttachedBackend() { return _backend; }
  // No touches, buttons or keys; the default screen; the switch on; no backend.
  static void Reset();

 private:
  static inline InputFrame _frame;
  static inline bool _simulateMouseWithTouches = true;
  static inline InputBackend* _backend = nullptr;
};

}  // namespace engine::input
