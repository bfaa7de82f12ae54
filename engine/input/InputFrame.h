#pragma once
// Everything the Input service reports for one frame: the value a backend fills in, the
// Input service publishes, a recording stores per line and a scripted timeline is made of.

#include <bitset>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine::input {

// The left mouse button, the pointer position (pixels, origin bottom-left) and the wheel.
struct MouseState {
  Vector2 Position{0.0f};
  bool Down = false;  // went down this frame
  bool Held = false;  // down now (also in the frame it went down)
  bool Up = false;    // came up this frame
  // Wheel notches turned this frame: positive away from the user (up), negative towards.
  float Wheel = 0.0f;
  bool IsIdle() const { return !Down && !Held && !Up && Wheel == 0.0f; }
  bool operator==(const MouseState&) const = default;
};

struct InputFrame {
  static constexpr Vector2 DefaultScreenSize{1280.0f, 720.0f};

  std::vector<Touch> Touches;
  MouseState Mouse;
  std::bitset<KeyCount> HeldKeys;
  std::bitset<KeyCount> PressedKeys;  // went down this frame (a subset of HeldKeys)
  // The window's size in pixels; the headless screen is 1280x720.
  Vector2 ScreenSize = DefaultScreenSize;

  bool Held(Key key) const { return HeldKeys.test(static_cast<std::size_t>(key)); }
  bool Pressed(Key key) const { return PressedKeys.test(static_cast<std::size_t>(key)); }
  // Held and pressed this frame, as a key that went down this frame is.
  void Press(Key key) {
    HeldKeys.set(static_cast<std::size_t>(key));
    PressedKeys.set(static_cast<std::size_t>(key));
  }
  void Hold(Key key) { HeldKeys.set(static_cast<std::size_t>(key)); }

  // Keeps the screen size and the touch list's storage.
  void ClearInput() {
    Touches.clear();
    Mouse = MouseState{Mouse.Position};
    HeldKeys.reset();
    PressedKeys.reset();
  }

  bool operator==(const InputFrame&) const = default;
};

}  // namespace engine::input
